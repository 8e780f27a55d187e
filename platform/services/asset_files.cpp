#include "platform/services/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/scene/time.h"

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

AssetFiles::Result ReadFile(const std::string& full, std::string_view shown, size_t maxBytes) {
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

std::future<AssetFiles::Result> Settled(AssetFiles::Result r) {
  std::promise<AssetFiles::Result> promise;
  promise.set_value(std::move(r));
  return promise.get_future();
}

}  // namespace

int AssetFiles::Frame() const { return clock_ ? clock_->frameCount() : 0; }

std::string AssetFiles::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  for (auto& part : rel)
    if (part == "..") return {};
  return (std::filesystem::path(root_) / rel).string();
}

void AssetFiles::ReadAsync(std::string_view relative, Callback done, size_t maxBytes) {
  std::string full = Resolve(relative);
  std::string shown(relative);
  Pending p;
  p.done = std::move(done);
  p.frame = Frame();
  if (full.empty()) {
    p.result = Settled(Failure("Couldn't open " + shown + " (not a path inside the shipped folder)"));
  } else {
    // A detached reader with its own promise: nothing here ever has to wait for it, not even
    // the destructor, so a read stuck in the file system cannot hold up a frame or the exit.
    std::promise<Result> promise;
    p.result = promise.get_future();
    try {
      std::thread([promise = std::move(promise), full = std::move(full), shown, maxBytes]() mutable {
        promise.set_value(ReadFile(full, shown, maxBytes));
      }).detach();
    } catch (const std::system_error&) {
      p.result = Settled(Failure("Couldn't open " + shown + " (no thread to read it)"));
    }
  }
  pending_.push_back(std::move(p));
}

AssetFiles::Result AssetFiles::ReadNow(std::string_view relative, size_t maxBytes) const {
  std::string full = Resolve(relative);
  if (full.empty()) return Failure("Couldn't open " + std::string(relative));
  return ReadFile(full, relative, maxBytes);
}

void AssetFiles::ResumeRoutines() {
  if (pending_.empty()) return;
  // Reads started before this frame are due. A healthy read has finished long before; the short
  // wait only makes its frame the same on every run. Reads started during this frame wait for the
  // next.
  const int now = Frame();
  const auto until = std::chrono::steady_clock::now() + dueWait_;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    bool ready = false;
    if (it->frame < now) {
      const auto wait =
          it->waited ? std::chrono::steady_clock::duration::zero() : until - std::chrono::steady_clock::now();
      it->waited = true;
      ready =
          it->result.wait_for(std::max(wait, std::chrono::steady_clock::duration::zero())) == std::future_status::ready;
    }
    if (ready) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) {
    Result r = p.result.get();
    if (p.done) p.done(r);
  }
}

}  // namespace lull
