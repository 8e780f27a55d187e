// A data folder shared by two programs, and one taken away: a store opened WhenLocked while another
// holds the folder keeps what it is told as operations and, once the lock is free, adds them to what
// the other program wrote meanwhile (counts add, maxima rise, rows join, a clear clears); one whose
// file or folder is removed under it makes the file again at the next write instead of committing
// into a file nobody can open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/settings_store.h"
#include "platform/services/settings_store_lock.h"
#include "tests/testing/raw_db.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using testing::ScratchDir;

constexpr int64_t kT = 1767254400000;  // 2026-01-01T08:00:00Z

DiaryEntry Row(int64_t startMs, float seconds) {
  DiaryEntry e;
  e.startMs = startMs;
  e.endMs = startMs + static_cast<int64_t>(seconds * 1000);
  e.seconds = seconds;
  e.difficulty = "id_difficulty_medium";
  e.difficultyValue = 0.5f;
  e.minSpeed = 1;
  e.maxSpeed = 6;
  return e;
}

// What a window does when it closes a session.
void Close(SettingsStore& s, const DiaryEntry& row) {
  SettingsStore::Batch batch(s);
  s.AddFloat("totalTime", row.seconds);
  s.RaiseFloat("maxTime", row.seconds);
  s.AddInt("count", 1);
  ASSERT_TRUE(s.AddDiaryEntry(row));
}

TEST(SettingsStoreSharing, ASecondWindowsSessionsAddToWhatTheFirstWroteOnceItLetsGo) {
  struct Case {
    const char* name;
    bool secondClears;  // the second window clears all data while it waits
    int count;
    float totalTime, maxTime;
    size_t rows;
  };
  const std::vector<Case> cases = {
      {"both windows' sessions add up", false, 3, 100, 50, 3},
      {"a clear in the waiting window clears what the first wrote", true, 1, 20, 20, 1},
  };
  for (const Case& c : cases) {
    const ScratchDir dir("sharing");
    const std::string path = dir.file("settings.db").string();
    auto first = std::make_unique<SettingsStore>(path, SettingsStore::Access::WhenLocked);
    ASSERT_FALSE(first->waitingForLock()) << c.name;
    Close(*first, Row(kT, 30));

    SettingsStore second(path, SettingsStore::Access::WhenLocked);
    ASSERT_TRUE(second.waitingForLock()) << c.name;
    EXPECT_NE(second.lockError().find("another lull is using"), std::string::npos) << second.lockError();
    EXPECT_EQ(second.GetInt("count"), 1) << c.name << ": the file is read";
    if (c.secondClears) second.DeleteAll();
    else
      Close(second, Row(kT + 600000, 20));
    second.SetString("Profile.email", "a@b.co");
    EXPECT_FALSE(second.IsCommitted(second.lastWrite())) << c.name;
    if (c.secondClears) Close(second, Row(kT + 600000, 20));

    // The first window goes on after the second started, then quits.
    Close(*first, Row(kT + 1200000, 50));
    const uint64_t reloads = second.reloads();
    second.Poll(100);
    EXPECT_TRUE(second.waitingForLock()) << c.name << ": still held";
    first.reset();
    second.Poll(101);
    EXPECT_FALSE(second.waitingForLock()) << c.name;
    EXPECT_GT(second.reloads(), reloads) << c.name;
    EXPECT_TRUE(second.IsCommitted(second.lastWrite())) << c.name << ": " << second.writeError();

    testing::RawDb file(path);
    EXPECT_EQ(file.Text("SELECT value FROM prefs WHERE key = 'count';"), std::to_string(c.count) + ";") << c.name;
    EXPECT_FLOAT_EQ(second.GetFloat("totalTime"), c.totalTime) << c.name;
    EXPECT_FLOAT_EQ(second.GetFloat("maxTime"), c.maxTime) << c.name;
    EXPECT_EQ(file.Text("SELECT count(*) FROM diary;"), std::to_string(c.rows) + ";") << c.name;
    EXPECT_EQ(file.Text("SELECT value FROM prefs WHERE key = 'Profile.email';"), "a@b.co;") << c.name;
    EXPECT_EQ(second.diary().size(), c.rows) << c.name;
  }
}

TEST(SettingsStoreSharing, TheLockIsTriedAgainWithNothingToWriteAndAtEachWrite) {
  const ScratchDir dir("sharing-idle");
  const std::string path = dir.file("settings.db").string();
  std::string error;
  auto held = std::make_unique<SettingsStoreLock>(SettingsStoreLock::Acquire(dir.path().string(), error));
  ASSERT_TRUE(held->held()) << error;
  {
    SettingsStore idle(path, SettingsStore::Access::WhenLocked);
    ASSERT_TRUE(idle.waitingForLock());
    idle.Poll(1);
    EXPECT_TRUE(idle.waitingForLock());
    held.reset();
    idle.Poll(1.5);
    EXPECT_TRUE(idle.waitingForLock()) << "at most one try a second";
    idle.Poll(2);
    EXPECT_FALSE(idle.waitingForLock()) << "taken with nothing pending";
    EXPECT_FALSE(SettingsStoreLock::Acquire(dir.path().string(), error).held()) << "and held";
  }
  held = std::make_unique<SettingsStoreLock>(SettingsStoreLock::Acquire(dir.path().string(), error));
  SettingsStore writer(path, SettingsStore::Access::WhenLocked);
  ASSERT_TRUE(writer.waitingForLock());
  held.reset();
  writer.SetInt("count", 7);  // no Poll: the write itself takes the lock
  EXPECT_FALSE(writer.waitingForLock());
  EXPECT_TRUE(writer.IsCommitted(writer.lastWrite())) << writer.writeError();
}

TEST(SettingsStoreSharing, AFileRemovedUnderTheStoreIsMadeAgainFromWhatItHolds) {
  struct Case {
    const char* name;
    bool wholeFolder;
  };
  for (const Case& c : {Case{"the file and its companions", false}, Case{"the whole data folder", true}}) {
    const ScratchDir scratch("removed");
    const std::filesystem::path data = scratch.file("data");
    std::filesystem::create_directories(data);
    const std::string path = (data / "settings.db").string();
    SettingsStore s(path, SettingsStore::Access::WhenLocked);
    ASSERT_FALSE(s.waitingForLock());
    Close(s, Row(kT, 30));
    s.SetInt("difficulty", 2);
    if (c.wholeFolder) {
      std::filesystem::remove_all(data);
    } else {
      for (const char* f : {"", "-wal", "-shm"}) std::filesystem::remove(path + f);
    }
    Close(s, Row(kT + 600000, 20));
    EXPECT_TRUE(s.IsCommitted(s.lastWrite())) << c.name << ": " << s.writeError();
    EXPECT_EQ(s.recreations(), 1) << c.name;
    EXPECT_NE(s.warning().find("made it again"), std::string::npos) << c.name << ": " << s.warning();
    SettingsStore reopened(path, SettingsStore::Access::ReadExisting);
    ASSERT_TRUE(reopened.ok()) << c.name << ": " << reopened.error();
    EXPECT_EQ(reopened.GetInt("count"), 2) << c.name << ": both sessions, not only the last";
    EXPECT_EQ(reopened.GetInt("difficulty"), 2) << c.name;
    EXPECT_EQ(reopened.diary().size(), 2u) << c.name;
    EXPECT_TRUE(std::filesystem::exists(data / "settings.db.lock")) << c.name << ": the folder is held again";
  }
}

}  // namespace
}  // namespace lull
