#include "platform/services/settings_store_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>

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
  const int fd = ::open(lock.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + lock.path_ + ": " + std::strerror(errno);
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    error = err == EWOULDBLOCK ? "another lull is using " + folder
                               : "cannot lock " + lock.path_ + ": " + std::strerror(err);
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
    path_ = std::move(o.path_);
  }
  return *this;
}

}  // namespace lull
