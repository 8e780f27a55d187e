#include "platform/services/settings_store_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/services/regular_file.h"
#include "platform/text/shown_value.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lull {

SettingsStoreLock SettingsStoreLock::Acquire(const std::string& folder, std::string& error) {
  SettingsStoreLock lock;
  lock.path_ = folder + "/settings.db.lock";
  // A lock on an open file description: it is not inherited by exec'd programs and ends with the
  // process, so a crash never leaves the folder locked.
  // Non-blocking, and only a regular file: a FIFO in the lock's place must not hold the start.
  const int fd = ::open(lock.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    const int err = errno;
    error = ShownValue(lock.path_) + ": the lock file cannot be opened: " +
            (err == EISDIR ? std::string("a folder is in its place, not a regular file") : std::strerror(err));
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string why = S_ISREG(st.st_mode) || st.st_mode == 0
                                ? std::string(std::strerror(errno))
                                : std::string(FileKindName(st.st_mode)) + " is in its place, not a regular file";
    ::close(fd);
    error = ShownValue(lock.path_) + ": the lock file cannot be used: " + why;
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    lock.busy_ = err == EWOULDBLOCK;
    error = lock.busy_ ? "another lull is using " + ShownValue(folder)
                       : ShownValue(lock.path_) + ": cannot be locked: " + std::strerror(err);
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

bool SettingsStoreLock::inPlace() const {
  struct stat mine {
  }, named{};
  return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::stat(path_.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
         mine.st_ino == named.st_ino;
}

SettingsStoreLock::~SettingsStoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

SettingsStoreLock& SettingsStoreLock::operator=(SettingsStoreLock&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    busy_ = o.busy_;
    path_ = std::move(o.path_);
  }
  return *this;
}

}  // namespace lull
