#include "platform/services/asset_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lull {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

AssetFiles::Result Failure(std::string error) {
  AssetFiles::Result r;
  r.error = std::move(error);
  return r;
}

AssetFiles::Result TooLarge(std::string_view shown, uint64_t size, size_t maxBytes) {
  AssetFiles::Result r = Failure("Couldn't open " + std::string(shown) + " (" + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(maxBytes) + " a read may take)");
  r.tooLarge = true;
  r.size = size;
  return r;
}

}  // namespace

AssetFiles::Result ReadAssetFile(const std::string& full, std::string_view shown, size_t maxBytes) {
  // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer forever. The
  // checks are made on the opened file, so a name swapped between check and read cannot slip by.
  FileDescriptor fd(::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return Failure("Couldn't open " + std::string(shown));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failure("Couldn't open " + std::string(shown));
  if (!S_ISREG(st.st_mode)) return Failure("Couldn't open " + std::string(shown) + " (not a regular file)");
  const auto claimed = static_cast<uint64_t>(st.st_size);
  if (claimed > maxBytes) return TooLarge(shown, claimed, maxBytes);

  // The size a file claims is a hint (it may grow, and some report 0): read to the end, but never
  // past one byte over the limit.
  std::string bytes;
  bytes.resize(static_cast<size_t>(claimed) + 1);
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (got > maxBytes) return TooLarge(shown, got, maxBytes);
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(got * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure("Couldn't read " + std::string(shown));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return TooLarge(shown, got, maxBytes);
  bytes.resize(got);
  AssetFiles::Result r;
  r.ok = true;
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace lull
