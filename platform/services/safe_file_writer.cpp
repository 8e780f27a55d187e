#include "platform/services/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/services/regular_file.h"
#include "platform/services/user_paths.h"
#include "platform/text/shown_value.h"

namespace lull {

namespace {

// Owns one descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now and says whether the close succeeded: on some file systems the last write error
  // shows only here.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string Refused(const std::string& path, mode_t mode) {
  return ShownValue(path) + ": refused: " + FileKindName(mode) + " is in its place, not a regular file";
}

std::string Failed(const std::string& path, int err) {
  return ShownValue(path) + ": cannot be written: " + std::strerror(err);
}

SafeFileWriter::Result Failure(std::string error) {
  SafeFileWriter::Result r;
  r.error = std::move(error);
  return r;
}

// The write of `path` failed in the call just made: its errno says why (read before anything
// else may change it).
SafeFileWriter::Result FailedNow(const std::string& path) { return Failure(Failed(path, errno)); }
SafeFileWriter::Result FailedNow(const std::string& dir, const std::string& name) {
  const int err = errno;
  return Failure(Failed(dir + "/" + name, err));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string RandomTemporaryName(std::string_view target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz234567";
  unsigned char bytes[12];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string name = ".";
  // Room for the suffix within a file name's 255 bytes.
  name += target.substr(0, 200);
  name += '.';
  for (unsigned char b : bytes) name += kLetters[b & 31];
  name += ".tmp";
  return name;
}

// The folder part and the name part of a path.
std::pair<std::string, std::string> Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A written temporary beside its target: made exclusively under a fresh name, filled, fsynced and
// closed; removed again unless Keep() was called.
class Temporary {
 public:
  Temporary(int dir, const SafeFileWriter::TemporaryName& names, std::string_view target) : dir_(dir) {
    // O_EXCL refuses any name already taken, a planted symlink included; a few fresh names follow.
    for (int attempt = 0; attempt < 16; ++attempt) {
      name_ = names(target);
      fd_.Reset(::openat(dir, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
      if (fd_.get() >= 0 || errno != EEXIST) break;
    }
    if (fd_.get() < 0) {
      err_ = errno;
      name_.clear();
    }
  }
  ~Temporary() {
    fd_.Close();
    if (!name_.empty() && !kept_) ::unlinkat(dir_, name_.c_str(), 0);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // Writes, sets the mode (when one is given) and, when `sync`, makes it durable; false with err() set.
  bool Fill(std::string_view bytes, std::optional<mode_t> mode, bool sync = true) {
    if (fd_.get() < 0) return false;
    if (!WriteAll(fd_.get(), bytes) || (mode && ::fchmod(fd_.get(), *mode) != 0) || (sync && ::fsync(fd_.get()) != 0) ||
        !fd_.Close()) {
      err_ = errno;
      return false;
    }
    return true;
  }
  const std::string& name() const { return name_; }
  int err() const { return err_; }
  void Keep() { kept_ = true; }
  // Removes the name now (its file lives on under the name it was linked to).
  void RemoveName() {
    if (!name_.empty() && !kept_) ::unlinkat(dir_, name_.c_str(), 0);
    kept_ = true;
  }

 private:
  int dir_;
  std::string name_;
  Fd fd_;
  int err_ = 0;
  bool kept_ = false;
};

// An open folder, for names looked up and changed relative to it.
Fd OpenFolder(const std::string& dir) { return Fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }

}  // namespace

SafeFileWriter::SafeFileWriter() : temporaryName_(&RandomTemporaryName) {}

SafeFileWriter::SafeFileWriter(TemporaryName temporaryName) : temporaryName_(std::move(temporaryName)) {}

SafeFileWriter::Result SafeFileWriter::Replace(const std::string& path, std::string_view bytes,
                                               Durability durability) const {
  const bool sync = durability == Durability::Synced;
  Result r;
  const auto [dir, name] = Split(path);
  if (name.empty() || name == "." || name == "..") {
    r.error = ShownValue(path) + ": refused: not a file name";
    return r;
  }
  Fd folder = OpenFolder(dir);
  if (folder.get() < 0) {
    const int err = errno;
    r.error = ShownValue(path) + ": cannot be written: the folder " + ShownValue(dir) + ": " + std::strerror(err);
    return r;
  }
  // Looked at without following a link: a FIFO or device must not become a regular file, a
  // folder not be replaced, and a symbolic link (perhaps planted) is not the user's file.
  std::optional<mode_t> keep;
  struct stat st {};
  if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(st.st_mode)) {
      return Failure(Refused(path, st.st_mode));
    }
    // A private file stays private: the temporary, opened with the umask's mode, may be wider.
    keep = st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  } else if (errno != ENOENT) {
    return FailedNow(path);
  }
  Temporary tmp(folder.get(), temporaryName_, name);
  if (!tmp.Fill(bytes, keep, sync)) {
    return Failure(Failed(path, tmp.err()));
  }
  if (::renameat(folder.get(), tmp.name().c_str(), folder.get(), name.c_str()) != 0) {
    return FailedNow(path);
  }
  tmp.Keep();
  // The rename is durable once the folder is.
  if (sync && ::fsync(folder.get()) != 0 && errno != EINVAL) {
    return FailedNow(path);
  }
  r.ok = true;
  r.path = path;
  return r;
}

SafeFileWriter::Result SafeFileWriter::CreateNew(const std::string& dir, const std::string& name,
                                                 std::string_view bytes) const {
  Result r;
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    r.error = ShownValue(dir + "/" + name) + ": refused: not a file name";
    return r;
  }
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    r.error = ShownValue(dir) + ": the folder cannot be made: " + made.message();
    return r;
  }
  Fd folder = OpenFolder(dir);
  if (folder.get() < 0) {
    const int err = errno;
    r.error = ShownValue(dir) + ": cannot be written: " + std::strerror(err);
    return r;
  }
  Temporary tmp(folder.get(), temporaryName_, name);
  if (!tmp.Fill(bytes, std::nullopt)) {
    return Failure(Failed(dir + "/" + name, tmp.err()));
  }
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = stem.size() == name.size() ? "" : name.substr(dot);
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + ext;
    // A link fails on any name already taken (a file, a folder, a planted link), so nothing there
    // is ever replaced.
    bool placed = ::linkat(folder.get(), tmp.name().c_str(), folder.get(), candidate.c_str(), 0) == 0;
#if defined(RENAME_NOREPLACE)
    // File systems without hard links (a FAT memory stick) still refuse to rename over a name.
    if (!placed && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)) {
      placed = ::renameat2(folder.get(), tmp.name().c_str(), folder.get(), candidate.c_str(), RENAME_NOREPLACE) == 0;
      if (placed) tmp.Keep();
    }
#endif
    if (placed) {
      // The temporary's name goes before the folder is made durable, so a crash cannot bring it back.
      tmp.RemoveName();
      if (::fsync(folder.get()) != 0 && errno != EINVAL) {
        return FailedNow(dir, candidate);
      }
      r.ok = true;
      r.path = dir + "/" + candidate;
      return r;
    }
    if (errno != EEXIST) {
      return FailedNow(dir, candidate);
    }
  }
  r.error = ShownValue(dir + "/" + name) + ": cannot be written: every name up to " + ShownValue(stem + "-999" + ext) +
            " is taken";
  return r;
}

SafeFileWriter::Result SafeFileWriter::AppendLine(const std::string& path, std::string_view line) {
  Result r;
  EnsureDir(Split(path).first);
  // O_NONBLOCK: a FIFO with no reader fails the open (ENXIO) instead of waiting for one, and one
  // with a reader is opened only to be refused below.
  Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
  if (fd.get() < 0) {
    const int err = errno;
    if (err == ELOOP) r.error = Refused(path, S_IFLNK);
    else if (err == ENXIO)
      r.error = Refused(path, S_IFIFO);
    else
      r.error = Failed(path, err);
    return r;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return FailedNow(path);
  }
  if (!S_ISREG(st.st_mode)) {
    return Failure(Refused(path, st.st_mode));
  }
  std::string bytes;
  bytes.reserve(line.size() + 1);
  bytes.append(line);
  bytes += '\n';
  // One write of the whole line: appends of two programs never interleave inside a line.
  if (!WriteAll(fd.get(), bytes) || !fd.Close()) {
    return FailedNow(path);
  }
  r.ok = true;
  r.path = path;
  return r;
}

}  // namespace lull
