// A file opened for reading only when it is a regular file. The open never waits: it is made
// non-blocking, so a FIFO planted where a cache, a store or a log should be cannot hold the program
// before its first frame, and the type is checked on the opened descriptor, so a name swapped
// between a check and the open cannot slip a FIFO or a device past it.
//
// Public surface: RegularFile (OpenForReading, IsRegularOrMissing, ReadWhole, ok, size, ReadExactly, error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lull {

class RegularFile {
 public:
  // Opens `path`; when it is missing, unreadable or not a regular file, ok() is false and error()
  // names the path and the reason.
  static RegularFile OpenForReading(const std::string& path);
  // Whether nothing or a regular file is at `path` (a symbolic link is judged by what it points
  // to); `why` says what is there otherwise ("a FIFO", "a folder", ...). For files a library opens
  // by name itself.
  static bool IsRegularOrMissing(const std::string& path, std::string& why);
  // The whole of a regular file of at most `maxBytes`; false with `error` (naming the path and the
  // reason) otherwise.
  static bool ReadWhole(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& o) noexcept;
  RegularFile& operator=(RegularFile&& o) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Bytes, as the file said when it was opened.
  uint64_t size() const { return size_; }
  // Reads exactly `n` bytes at the current position; false at an early end or an error.
  bool ReadExactly(void* into, size_t n);
  // Whether the position is at the end (one byte more cannot be read).
  bool AtEnd();
  const std::string& error() const { return error_; }
  // errno of the call that failed, 0 when the file was refused for its type.
  int errorNumber() const { return errno_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string error_;
  int errno_ = 0;
};

// What kind of thing is at a path, as a refusal says it: "a folder", "a FIFO", "a device", ...
const char* FileKindName(unsigned mode);

}  // namespace lull
