// A folder of one test's own for the files it writes: made empty under the system's temporary
// directory (or under another folder) when constructed, removed with everything in it when
// destroyed. Its name is unique across processes and within one, so tests run side by side never
// share a file, and a folder left by a killed run is never reused. Files the code under test
// writes beside one of its files (a database's -wal, -shm, -journal, copies moved aside) go with it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace lull::testing {

class ScratchDir {
 public:
  // `label` names the folder's owner for whoever finds one in the temporary directory:
  // "lull-<label>-XXXXXX". Throws std::filesystem::filesystem_error when no folder can be made.
  explicit ScratchDir(std::string_view label = "test", const std::filesystem::path& under = {});
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path inside the folder; nothing is made there.
  std::filesystem::path file(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  pid_t owner_;  // a forked child that runs this destructor leaves its parent's folder alone
};

}  // namespace lull::testing
