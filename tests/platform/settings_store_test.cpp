// The settings store: typed reads, persistence across reopen, and survival of a killed writer.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/settings_store.h"

namespace lull {
namespace {

// Gives each test process its own directory by pid, so parallel runs don't share a database. The
// -wal and -shm files are SQLite's companions to the main file and are removed with it. A leftover
// log beside a fresh database could otherwise disturb a test that expects an empty store.
std::string TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("lull_store_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::filesystem::remove(p);
  std::filesystem::remove(p.string() + "-wal");
  std::filesystem::remove(p.string() + "-shm");
  return p.string();
}

TEST(SettingsStoreTest, ReadsAreTypedAndMissingKeysGiveTheDefault) {
  SettingsStore s;
  s.SetInt("count", 3);
  s.SetFloat("totalTime", 42.5f);
  s.SetString("Profile.email", "a@b.co");
  EXPECT_EQ(s.GetInt("count"), 3);
  EXPECT_FLOAT_EQ(s.GetFloat("totalTime"), 42.5f);
  EXPECT_EQ(s.GetString("Profile.email"), "a@b.co");
  // Another type than the one written reads as the caller's default.
  EXPECT_EQ(s.GetInt("totalTime", -1), -1);
  EXPECT_FLOAT_EQ(s.GetFloat("count", -1), -1);
  EXPECT_EQ(s.GetString("count", "none"), "none");
  EXPECT_EQ(s.GetInt("missing", 7), 7);
  // The new write replaces the integer, so GetInt falls back to 0; a result of 3 would mean the
  // old value was still there.
  s.SetString("count", "x");  // a key may change type
  EXPECT_EQ(s.GetInt("count", 0), 0);
}

TEST(SettingsStoreTest, ValuesSurviveReopenAndDeleteAllClearsTheFile) {
  std::string path = TempDb("reopen.db");
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok()) << s.error();
    s.SetInt("count", 4);
    // Quotes and SQL text must come back unchanged, which shows that values are stored as data and
    // not spliced into a statement.
    s.SetString("quote", "it's \"quoted\"; DROP TABLE prefs;--");
  }
  {
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("count"), 4);
    EXPECT_EQ(s.GetString("quote"), "it's \"quoted\"; DROP TABLE prefs;--");
    s.DeleteAll();
  }
  // A third open reads from the file, so the deletion must have reached it and not just the
  // previous object's memory.
  SettingsStore s(path);
  EXPECT_FALSE(s.HasKey("count"));
}

TEST(SettingsStoreTest, EveryWriteSurvivesAKilledProcess) {
  std::string path = TempDb("killed.db");
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    SettingsStore s(path);
    for (int i = 1; i <= 200; ++i) {
      s.SetInt("count", i);
      s.SetFloat("totalTime", static_cast<float>(i) * 1.5f);
      if (i == 200) {
        char c = 'x';
        (void)!write(pipefd[1], &c, 1);  // everything is written; wait to be killed
        // The child never leaves this loop, so the store's destructor can't run and flush anything
        // late.
        for (;;) pause();
      }
    }
    _exit(0);
  }
  // With the parent's write end closed, read returns 0 if the child dies early, instead of
  // blocking forever.
  close(pipefd[1]);
  char c;
  ASSERT_EQ(read(pipefd[0], &c, 1), 1);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SettingsStore s(path);
  EXPECT_EQ(s.GetInt("count"), 200);
  EXPECT_FLOAT_EQ(s.GetFloat("totalTime"), 300.f);
}

TEST(SettingsStoreTest, AnUnopenableFileIsReportedAndTheStoreStillWorksInMemory) {
  SettingsStore s("/proc/definitely/not/here.db");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("Couldn't open"), std::string::npos);
  s.SetInt("count", 1);
  EXPECT_EQ(s.GetInt("count"), 1);
}

}  // namespace
}  // namespace lull
