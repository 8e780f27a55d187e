// A home of its own for a program a test starts: a scratch folder and the variables that put the
// program's user folders inside it (HOME and the XDG folders), so nothing it keeps between runs
// (settings, usage events, the sound cache, an exported diary, a sound server's runtime folder) lands
// in the user's, and all of it goes when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/testing/scratch_dir.h"

namespace lull::testing {

class ProgramHome {
 public:
  ProgramHome();

  const std::filesystem::path& path() const { return dir_.path(); }
  // "NAME=value", one per variable.
  const std::vector<std::string>& variables() const { return variables_; }
  // Whether an environment entry ("NAME=value") sets one of the variables.
  bool Sets(std::string_view entry) const;
  // The variables as assignments that start a shell command, each value quoted.
  std::string ShellPrefix() const;

 private:
  ScratchDir dir_{"home"};
  std::vector<std::string> variables_;
};

}  // namespace lull::testing
