// Ownership of a data folder's settings store by one running program: an exclusive lock on a file
// beside settings.db, held for as long as the object lives and released by the system when the
// process ends, however it ends. A second program on the same folder is refused the lock and opens
// its store read-only, so two writers never wait on each other.
//
// Public surface: Acquire, held, busy, inPlace, path.
#pragma once

#include <string>

namespace lull {

class SettingsStoreLock {
 public:
  // Locks `<folder>/settings.db.lock` (creating it). When another process holds it, or the file
  // cannot be made, held() is false and `error` says why.
  static SettingsStoreLock Acquire(const std::string& folder, std::string& error);

  SettingsStoreLock() = default;
  ~SettingsStoreLock();
  SettingsStoreLock(SettingsStoreLock&& o) noexcept : fd_(o.fd_), busy_(o.busy_), path_(std::move(o.path_)) {
    o.fd_ = -1;
  }
  SettingsStoreLock& operator=(SettingsStoreLock&& o) noexcept;
  SettingsStoreLock(const SettingsStoreLock&) = delete;
  SettingsStoreLock& operator=(const SettingsStoreLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Not held because another program holds it (and not for a lock file that cannot be used).
  bool busy() const { return busy_; }
  // The locked file is still the one its path names (not removed with its folder, not replaced):
  // a lock on a removed file keeps nobody else out.
  bool inPlace() const;
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string path_;
};

}  // namespace lull
