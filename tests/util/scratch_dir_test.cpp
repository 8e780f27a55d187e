// The tests' scratch folder: a new empty folder per owner, also across processes; everything in it
// removed with it, folders made read-only included; a forked child never removes its parent's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

bool Empty(const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }

// Each of three processes holds ten folders at once; all thirty are distinct and start empty.
// Those of the children go when the children destroy them; the parent's stay.
TEST(ScratchDir, EveryOwnerGetsANewEmptyFolderAcrossProcesses) {
  constexpr int kEach = 10;
  std::vector<std::unique_ptr<ScratchDir>> mine;
  for (int i = 0; i < kEach; ++i) mine.push_back(std::make_unique<ScratchDir>("scratch-test"));
  int paths[2], go[2];
  ASSERT_EQ(::pipe(paths), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(paths[0]);
      ::close(go[1]);
      {
        std::vector<std::unique_ptr<ScratchDir>> theirs;
        for (int i = 0; i < kEach; ++i) theirs.push_back(std::make_unique<ScratchDir>("scratch-test"));
        std::string out;
        for (const auto& d : theirs) out += d->path().string() + (Empty(d->path()) ? "\n" : " (not empty)\n");
        if (::write(paths[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) ::_exit(2);
        ::close(paths[1]);  // the parent reads to the end of what both children wrote
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(3);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(paths[1]);
  ::close(go[0]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(paths[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(paths[0]);

  std::set<fs::path> all, theirs;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.substr(at, end - at);
    EXPECT_TRUE(fs::exists(line)) << line;
    theirs.insert(line);
    all.insert(line);
  }
  EXPECT_EQ(theirs.size(), 2u * kEach) << text;
  for (const auto& d : mine) {
    EXPECT_TRUE(Empty(d->path())) << d->path();
    EXPECT_EQ(d->path().parent_path(), fs::temp_directory_path());
    EXPECT_EQ(d->path().filename().string().rfind("lull-scratch-test-", 0), 0u) << d->path();
    all.insert(d->path());
  }
  EXPECT_EQ(all.size(), 3u * kEach) << "no two owners share a folder";

  ASSERT_EQ(::write(go[1], "gg", 2), 2);
  ::close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  for (const fs::path& p : theirs) EXPECT_FALSE(fs::exists(p)) << "a child removes its own: " << p;
  for (const auto& d : mine) EXPECT_TRUE(fs::is_directory(d->path()));
}

TEST(ScratchDir, EverythingInsideGoesWithItFoldersMadeReadOnlyIncluded) {
  fs::path kept;
  {
    ScratchDir dir("scratch-test");
    kept = dir.path();
    EXPECT_EQ(dir.file("settings.db"), dir.path() / "settings.db");
    EXPECT_FALSE(fs::exists(dir.file("settings.db"))) << "naming a file makes nothing";
    for (const char* name :
         {"settings.db", "settings.db-wal", "settings.db-shm", "settings.db.damaged-20260103T101500Z"})
      std::ofstream(dir.file(name)) << "x";
    fs::create_directories(dir.file("a/b/c"));
    std::ofstream(dir.file("a/b/c/deep.txt")) << "x";
    fs::create_directories(dir.file("locked/inner"));
    std::ofstream(dir.file("locked/inner/file")) << "x";
    fs::permissions(dir.file("locked/inner"), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(dir.file("locked"), fs::perms::none);
    // A nested scratch folder goes first, then the outer one with the rest.
    ScratchDir inner("scratch-test", dir.path());
    EXPECT_EQ(inner.path().parent_path(), dir.path());
    std::ofstream(inner.file("x")) << "x";
  }
  EXPECT_FALSE(fs::exists(kept)) << kept;
}

TEST(ScratchDir, AForkedChildLeavesItsParentsFolderAlone) {
  auto dir = std::make_unique<ScratchDir>("scratch-test");
  std::ofstream(dir->file("kept")) << "x";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dir.reset();  // the copy of the parent's object runs its destructor in the child
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(fs::exists(dir->file("kept")));
  const fs::path p = dir->path();
  dir.reset();
  EXPECT_FALSE(fs::exists(p));
}

}  // namespace
}  // namespace lull
