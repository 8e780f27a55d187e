// Where an export goes on the desktop: the documents folder the desktop names (environment, then
// user-dirs.dirs, then ~/Documents), and a new file there that never replaces one the user has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/services/user_paths.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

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

TEST(UserPaths, ANewFileNeverReplacesOneThere) {
  const ScratchDir scratch("newfile");
  const fs::path dir = scratch.file("Documents");
  std::string error;
  const std::string first = WriteNewFile(dir.string(), "lull-diary-2026-01-03.json", "one", error);
  ASSERT_EQ(first, (dir / "lull-diary-2026-01-03.json").string()) << error;
  const std::string second = WriteNewFile(dir.string(), "lull-diary-2026-01-03.json", "two", error);
  ASSERT_EQ(second, (dir / "lull-diary-2026-01-03-2.json").string()) << error;
  EXPECT_EQ(Read(first), "one");
  EXPECT_EQ(Read(second), "two");
  size_t files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";

  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dir.c_str(), W_OK) != 0) {  // root writes anyway
    EXPECT_EQ(WriteNewFile(dir.string(), "x.json", "three", error), "");
    EXPECT_FALSE(error.empty());
  }
  fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
}  // namespace lull
