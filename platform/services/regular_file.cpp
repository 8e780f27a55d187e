/*
 * Opens, checks and reads files through raw descriptors. OpenForReading yields an object that
 * either owns an open descriptor or carries the reason it has none. ReadWhole builds on it and
 * adds a size limit, while ReadExactly and AtEnd move one shared file position, so the order of
 * their calls matters.
 */
#include "platform/services/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/text/shown_value.h"

namespace lull {

const char* FileKindName(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

RegularFile RegularFile::OpenForReading(const std::string& path) {
  RegularFile f;
  // O_NOCTTY keeps a terminal at this path from becoming the controlling one, and O_CLOEXEC keeps
  // the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    f.errno_ = errno;  // kept before the close below may change it
    f.error_ = ShownValue(path) + ": cannot be read: " + std::strerror(f.errno_);
    if (fd >= 0) ::close(fd);
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    f.error_ = ShownValue(path) + ": refused: " + FileKindName(st.st_mode) + " is in its place, not a regular file";
    return f;
  }
  // A regular file's reads never wait on a writer; blocking mode again, so a read of a file on a
  // slow disk is not cut short with EAGAIN.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  f.fd_ = fd;
  f.size_ = static_cast<uint64_t>(st.st_size);
  return f;
}

bool RegularFile::IsRegularOrMissing(const std::string& path, std::string& why) {
  struct stat st {};
  // ENOTDIR means a parent in the path is not a folder, so nothing can be at the path either.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (S_ISREG(st.st_mode)) return true;
  why = FileKindName(st.st_mode);
  return false;
}

bool RegularFile::ReadWhole(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
  RegularFile f = OpenForReading(path);
  if (!f.ok()) {
    error = f.error();
    return false;
  }
  auto tooLarge = [&] {
    // A limit of 33554432 reads as "32 MiB", one of 1000 as "1000 bytes".
    const bool mebibytes = maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0;
    error = ShownValue(path) + ": refused: the file is larger than " +
            (mebibytes ? std::to_string(maxBytes >> 20) + " MiB" : std::to_string(maxBytes) + " bytes");
    return false;
  };
  // Refuses before any buffer of that size is allocated.
  if (f.size() > maxBytes) return tooLarge();
  // The size is what the file said at the open; it may have grown since, so one byte more is asked
  // for to see that.
  bytes.assign(static_cast<size_t>(f.size()) + 1, '\0');
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (got > maxBytes) return tooLarge();
      // Doubles up to one byte past the limit: from 11 bytes with a limit of 100 it goes 22, 44,
      // 88, 101. The buffer grows each time, so the read never asks for zero bytes, whose result
      // would look like the end of the file.
      bytes.resize(std::min(maxBytes + 1, got * 2));
    }
    const ssize_t n = ::read(f.fd_, bytes.data() + got, bytes.size() - got);
    // A signal interrupted the read before any byte arrived; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ShownValue(path) + ": cannot be read: " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return tooLarge();
  // Cuts off the unused zero bytes.
  bytes.resize(got);
  return true;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so only one of the two objects closes the descriptor.
RegularFile::RegularFile(RegularFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), size_(o.size_), error_(std::move(o.error_)), errno_(o.errno_) {}

RegularFile& RegularFile::operator=(RegularFile&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    size_ = o.size_;
    error_ = std::move(o.error_);
    errno_ = o.errno_;
  }
  return *this;
}

bool RegularFile::ReadExactly(void* into, size_t n) {
  auto* at = static_cast<char*>(into);
  while (n > 0) {
    const ssize_t got = ::read(fd_, at, n);
    if (got < 0 && errno == EINTR) continue;
    // Zero is an early end; bytes read before it stay in the caller's buffer.
    if (got <= 0) return false;
    at += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool RegularFile::AtEnd() {
  char c;
  while (true) {
    // A byte that is there gets consumed, so a ReadExactly after a false answer would start one
    // byte late. A read error also answers false.
    const ssize_t got = ::read(fd_, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 0;
  }
}

}  // namespace lull
