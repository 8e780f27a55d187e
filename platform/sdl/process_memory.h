// The process's resident memory as the kernel reports it (VmRSS in /proc/self/status), for the
// long-run memory log of the screenshot mode.
//
// Public surface: ProcessMemory::ResidentKiB.
#pragma once

namespace lull {

class ProcessMemory {
 public:
  // Kibibytes; -1 when /proc is not there.
  static long ResidentKiB();
};

}  // namespace lull
