// Where an export goes on the desktop: the documents folder the desktop names (environment, then
// user-dirs.dirs, then ~/Documents); and no folder guessed when HOME is not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/services/user_paths.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

TEST(UserPaths, TheDocumentsFolderIsTheOneTheDesktopNames) {
  const ScratchDir scratch("docs");
  const fs::path home = scratch.path();
  fs::create_directories(home / ".config");
  const char* before = std::getenv("HOME");
  const bool hadHome = before != nullptr;
  const std::string savedHome = hadHome ? before : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(DocumentsDir(), (home / "Documents").string()) << "no user-dirs.dirs";
  {
    std::ofstream f(home / ".config/user-dirs.dirs");
    f << "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  }
  EXPECT_EQ(DocumentsDir(), (home / "Dokumente").string());
  {
    std::ofstream f(home / ".config/user-dirs.dirs");
    f << "XDG_DOCUMENTS_DIR=relative/path\n";
  }
  EXPECT_EQ(DocumentsDir(), (home / "Documents").string()) << "a value that is no absolute path is not used";
  ::setenv("XDG_DOCUMENTS_DIR", "/srv/papers", 1);
  EXPECT_EQ(DocumentsDir(), "/srv/papers");
  ::unsetenv("XDG_DOCUMENTS_DIR");
  // The folder goes with the test; nothing after it may write below it.
  if (hadHome) ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

// Without an absolute HOME (and without the variable of each folder) no folder is guessed: a
// relative one would land below wherever the program was started.
TEST(UserPaths, WithoutHomeNoFolderIsGuessed) {
  const char* before = std::getenv("HOME");
  const std::string savedHome = before ? before : "";
  const char* kVariables[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* v : kVariables) {
    if (const char* value = std::getenv(v)) saved.emplace_back(v, value);
    ::unsetenv(v);
  }
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "."}) {
    SCOPED_TRACE(home ? std::string("HOME=") + home : "HOME unset");
    if (home) ::setenv("HOME", home, 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(DefaultDataDir(), "");
    EXPECT_EQ(DefaultStateDir(), "");
    EXPECT_EQ(DocumentsDir(), "");
  }
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  ::setenv("XDG_STATE_HOME", "/srv/state", 1);
  EXPECT_EQ(DefaultDataDir(), "/srv/data/lull") << "the variable alone names the folder";
  EXPECT_EQ(DefaultStateDir(), "/srv/state/lull");
  ::setenv("HOME", "/home/ana", 1);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/ana/.local/share/lull");
  EXPECT_EQ(DefaultStateDir(), "/home/ana/.local/state/lull");

  if (before) ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
  for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
}

// A FIFO where user-dirs.dirs belongs is not read (it would hold the save for ever): the default
// folder is used.
TEST(UserPaths, AFifoAsUserDirsIsNotWaitedOn) {
  const ScratchDir scratch("docs-fifo");
  const fs::path home = scratch.path();
  fs::create_directories(home / ".config");
  ASSERT_EQ(::mkfifo((home / ".config/user-dirs.dirs").c_str(), 0600), 0);
  const char* before = std::getenv("HOME");
  const std::string savedHome = before ? before : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(DocumentsDir(), (home / "Documents").string());
  if (before) ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace lull
