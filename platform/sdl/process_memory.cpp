/*
 * Scans /proc/self/status line by line for VmRSS and returns its number, or -1 when the file or
 * the entry is missing.
 */
#include "platform/sdl/process_memory.h"

#include <cstdio>
#include <cstring>

namespace lull {

long ProcessMemory::ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) {
      std::sscanf(line + 6, "%ld", &kib);
      break;
    }
  }
  std::fclose(f);
  return kib;
}

}  // namespace lull
