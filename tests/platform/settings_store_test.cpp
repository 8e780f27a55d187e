// The settings store: typed reads, persistence across reopen, survival of a killed writer, rows it
// cannot read, writes to a file another connection holds, and the lock on a data folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/engine.h"
#include "platform/services/settings_store.h"
#include "platform/services/settings_store_lock.h"
#include "tests/testing/raw_db.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using testing::ScratchDir;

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
  const ScratchDir dir("store");
  std::string path = dir.file("reopen.db").string();
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok()) << s.error();
    s.SetInt("count", 4);
    s.SetString("quote", "it's \"quoted\"; DROP TABLE prefs;--");
  }
  {
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("count"), 4);
    EXPECT_EQ(s.GetString("quote"), "it's \"quoted\"; DROP TABLE prefs;--");
    s.DeleteAll();
  }
  SettingsStore s(path);
  EXPECT_FALSE(s.HasKey("count"));
}

TEST(SettingsStoreTest, EveryWriteSurvivesAKilledProcess) {
  const ScratchDir dir("store");
  std::string path = dir.file("killed.db").string();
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
        for (;;) pause();
      }
    }
    _exit(0);
  }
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

using testing::RawDb;

TEST(SettingsStoreTest, RowsItCannotReadAreSkippedAndReportedOnce) {
  const ScratchDir dir("store");
  std::string path = dir.file("unreadable.db").string();
  {
    SettingsStore s(path);
    s.SetInt("count", 2);
    s.SetFloat("totalTime", 30);
    s.SetString("Profile.email", "a@b.co");
  }
  {
    RawDb raw(path);
    // Rows the store never writes: no key, an unknown type tag, values of the wrong kind or missing,
    // a key that is not text, an integer out of range.
    const char* rows[] = {
        "INSERT INTO prefs (key, type, value) VALUES (NULL, 0, 5);",
        "INSERT INTO prefs (key, type, value) VALUES (NULL, 2, 'x');",
        "INSERT INTO prefs (key, type, value) VALUES ('odd', 7, 1);",
        "INSERT INTO prefs (key, type, value) VALUES ('maxTime', 1, NULL);",
        "INSERT INTO prefs (key, type, value) VALUES ('difficulty', 0, 'hard');",
        "INSERT INTO prefs (key, type, value) VALUES ('Profile.uploadedEmail', 2, NULL);",
        "INSERT INTO prefs (key, type, value) VALUES (x'00ff', 0, 1);",
        "INSERT INTO prefs (key, type, value) VALUES ('duration', 0, 99999999999);",
    };
    for (const char* r : rows) ASSERT_TRUE(raw.Exec(r)) << r;
  }
  SettingsStore s(path);
  EXPECT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s.skippedRows(), 8);
  EXPECT_NE(s.warning().find("skipped 8 unreadable rows"), std::string::npos) << s.warning();
  EXPECT_EQ(s.GetInt("count"), 2);
  EXPECT_FLOAT_EQ(s.GetFloat("totalTime"), 30);
  EXPECT_EQ(s.GetString("Profile.email"), "a@b.co");
  for (const char* key : {"odd", "maxTime", "difficulty", "Profile.uploadedEmail", "duration"})
    EXPECT_FALSE(s.HasKey(key)) << key;

  // The program starts, and says so once.
  EngineServices services;
  services.settings = std::make_unique<SettingsStore>(path);
  Engine e(std::move(services));
  EXPECT_EQ(e.log().Count(e.settings().warning()), 1);
  EXPECT_EQ(e.settings().GetInt("count"), 2);
}

// A file held by another connection's write transaction: writes fail at once (a frame is not kept
// waiting), stay readable, are not counted as committed, and reach the file with the retry once a
// second or, failing that, when the store closes.
TEST(SettingsStoreTest, AWriteTheFileRefusesIsKeptAndRetried) {
  enum class Then { RetryInAFrame, CloseTheStore };
  for (Then then : {Then::RetryInAFrame, Then::CloseTheStore}) {
    SCOPED_TRACE(then == Then::RetryInAFrame ? "retry" : "close");
    const ScratchDir dir("store");
    std::string path = dir.file("held.db").string();
    auto s = std::make_unique<SettingsStore>(path);
    s->SetInt("count", 1);
    ASSERT_TRUE(s->IsCommitted(s->lastWrite()));
    RawDb other(path);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE;"));

    {
      SettingsStore::Batch batch(*s);
      s->SetInt("count", 2);
      s->SetFloat("totalTime", 12);
    }
    const uint64_t write = s->lastWrite();
    EXPECT_TRUE(s->writesFailing());
    EXPECT_FALSE(s->writeError().empty());
    EXPECT_FALSE(s->IsCommitted(write));
    EXPECT_EQ(s->GetInt("count"), 2) << "the mirror has it";
    s->Poll(0);  // the first retry comes at once, and fails: the file is still held
    EXPECT_TRUE(s->writesFailing());
    s->SetString("Profile.email", "a@b.co");  // waits with the others rather than on the file
    EXPECT_FALSE(s->IsCommitted(s->lastWrite()));

    ASSERT_TRUE(other.Exec("ROLLBACK;"));
    EXPECT_EQ(other.Int("count"), 1);
    if (then == Then::RetryInAFrame) {
      s->Poll(0.5);
      EXPECT_TRUE(s->writesFailing()) << "at most one retry a second";
      s->Poll(1.0);
      EXPECT_FALSE(s->writesFailing()) << s->writeError();
      EXPECT_TRUE(s->IsCommitted(write));
      EXPECT_TRUE(s->IsCommitted(s->lastWrite()));
    } else {
      s.reset();
    }
    EXPECT_EQ(other.Int("count"), 2);
    SettingsStore reopened(path);
    EXPECT_FLOAT_EQ(reopened.GetFloat("totalTime"), 12);
    EXPECT_EQ(reopened.GetString("Profile.email"), "a@b.co");
  }
}

TEST(SettingsStoreTest, AReadOnlyStoreReadsTheFileAndKeepsItsWritesInMemory) {
  const ScratchDir dir("store");
  std::string path = dir.file("readonly.db").string();
  SettingsStore owner(path);
  owner.SetInt("count", 3);
  {
    SettingsStore second(path, SettingsStore::Access::ReadOnly);
    EXPECT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(second.GetInt("count"), 3);
    EXPECT_FALSE(second.writesFailing()) << "nothing unsaved yet";
    second.SetInt("count", 4);
    second.DeleteAll();
    second.SetInt("count", 5);
    EXPECT_EQ(second.GetInt("count"), 5);
    EXPECT_TRUE(second.writesFailing());
    second.Poll(10);
  }
  SettingsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("count"), 3);
  SettingsStore fresh(dir.file("readonly-new.db").string(), SettingsStore::Access::ReadOnly);
  EXPECT_TRUE(fresh.ok()) << "a file nobody has written yet reads as empty: " << fresh.error();
  EXPECT_TRUE(fresh.values().empty());
}

TEST(SettingsStoreTest, OneProgramAtATimeHoldsADataFolder) {
  const ScratchDir scratch("lock");
  const std::filesystem::path& dir = scratch.path();
  std::string error;
  SettingsStoreLock first = SettingsStoreLock::Acquire(dir.string(), error);
  ASSERT_TRUE(first.held()) << error;
  EXPECT_TRUE(error.empty());
  SettingsStoreLock second = SettingsStoreLock::Acquire(dir.string(), error);
  EXPECT_FALSE(second.held());
  EXPECT_NE(error.find("another lull is using " + dir.string()), std::string::npos) << error;

  // The lock ends with its holder, also when the holder is a process that is killed.
  first = SettingsStoreLock();
  error.clear();
  SettingsStoreLock third = SettingsStoreLock::Acquire(dir.string(), error);
  EXPECT_TRUE(third.held()) << error;
  third = SettingsStoreLock();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string e;
    SettingsStoreLock held = SettingsStoreLock::Acquire(dir.string(), e);
    char c = held.held() ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    for (;;) pause();
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(SettingsStoreLock::Acquire(dir.string(), error).held()) << "held by the child";
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(SettingsStoreLock::Acquire(dir.string(), error).held());
}

// What sits where the lock or the store belongs and is no file: refused at once with the file's
// name and what is there (not "another lull is using it", not a wait on a FIFO), and left in place.
TEST(SettingsStoreTest, ALockOrStoreThatIsNoFileIsRefusedTruthfully) {
  struct Case {
    const char* place;
    bool fifo;  // else a folder
    const char* said;
  };
  const Case cases[] = {
      {"settings.db.lock", false, "the lock file cannot be opened: a folder is in its place"},
      {"settings.db.lock", true, "the lock file cannot be used: a FIFO is in its place"},
      {"settings.db", true, "a FIFO is in its place"},
      {"settings.db-wal", true, "a FIFO is in its place"},
      {"settings.db-shm", true, "a FIFO is in its place"},
      {"settings.db-journal", false, "a folder is in its place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + (c.fifo ? " as a FIFO" : " as a folder"));
    const ScratchDir scratch("not-a-file");
    const std::filesystem::path place = scratch.file(c.place);
    if (c.fifo) ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
    else
      std::filesystem::create_directory(place);
    std::string error;
    if (std::string_view(c.place).ends_with(".lock")) {
      const SettingsStoreLock lock = SettingsStoreLock::Acquire(scratch.path().string(), error);
      EXPECT_FALSE(lock.held());
      EXPECT_FALSE(lock.busy()) << "nobody else holds it";
    } else {
      const SettingsStore store(scratch.file("settings.db").string());
      EXPECT_FALSE(store.ok());
      error = store.error();
    }
    EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::status(place).type(),
              c.fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
  }
  // The library's words come with the system's reason.
  const ScratchDir scratch("under-a-file");
  std::ofstream(scratch.file("plain")) << "x";
  const SettingsStore underAFile(scratch.file("plain/settings.db").string());
  EXPECT_FALSE(underAFile.ok());
  EXPECT_NE(underAFile.error().find("Not a directory"), std::string::npos) << underAFile.error();
}

// A store whose file is only a copy (the browser's): a change is saved when the copy is kept, not
// when the file has it; a copy that could not be kept makes writes fail until one is.
TEST(SettingsStoreTest, AHeldStoreCountsAChangeSavedOnlyOnceItsCopyIsKept) {
  const ScratchDir dir("held");
  SettingsStore store(dir.file("settings.db").string());
  store.HoldUntilKept();
  store.SetInt("count", 1);
  const uint64_t first = store.lastWrite();
  EXPECT_EQ(store.fileWrite(), first) << "the file has it";
  EXPECT_FALSE(store.IsCommitted(first)) << "but it is not saved before the copy is kept";
  store.NotKept("QuotaExceededError");
  EXPECT_TRUE(store.writesFailing());
  EXPECT_EQ(store.writeError(), "QuotaExceededError");
  store.SetInt("count", 2);
  const uint64_t second = store.lastWrite();
  store.Kept(second + 5);  // a copy never holds more than the file had
  EXPECT_TRUE(store.IsCommitted(second));
  EXPECT_FALSE(store.IsCommitted(second + 1));
  EXPECT_FALSE(store.writesFailing());
  std::string err;
  EXPECT_TRUE(store.Checkpoint(err)) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("settings.db-wal")) &&
               std::filesystem::file_size(dir.file("settings.db-wal")) > 0)
      << "after a checkpoint the file alone holds the store";
}

}  // namespace
}  // namespace lull
