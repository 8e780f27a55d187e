// Copies of one store written whole over a shared copy in turn (the browser's tabs): what each
// copy did since both last agreed reaches the shared copy, and nothing another copy wrote meanwhile
// is lost, doubled or left out of the totals.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "platform/services/shared_store_merge.h"

namespace lull {
namespace {

const CountedKeys kCounted{"count", "totalTime", "totalSize", "maxTime", "maxSize"};

// A stored session as the exercise writes one: its row and the five figures, in one batch.
void Session(SettingsStore& s, int64_t startMs, float seconds, float size = 1) {
  SettingsStore::Batch batch(s);
  s.SetFloat("totalTime", s.GetFloat("totalTime") + seconds);
  s.SetFloat("totalSize", s.GetFloat("totalSize") + size);
  s.SetFloat("maxTime", std::max(seconds, s.GetFloat("maxTime")));
  s.SetFloat("maxSize", std::max(size, s.GetFloat("maxSize")));
  s.SetInt("count", s.GetInt("count") + 1);
  DiaryEntry e;
  e.startMs = startMs;
  e.endMs = startMs + static_cast<int64_t>(seconds * 1000);
  e.seconds = seconds;
  e.size = size;
  e.difficulty = "id_difficulty_medium";
  e.lengthMinutes = 10;
  ASSERT_TRUE(s.AddDiaryEntry(e));
}

std::vector<int64_t> Starts(const SettingsStore& s) {
  std::vector<int64_t> out;
  for (const DiaryEntry& e : s.diary()) out.push_back(e.startMs);
  return out;
}

// The kill loop's rule: the count is the rows, the totals their sums, the longest their longest.
void ExpectFiguresFollowRows(const SettingsStore& s) {
  float seconds = 0, longest = 0;
  for (const DiaryEntry& e : s.diary()) {
    seconds += e.seconds;
    longest = std::max(longest, e.seconds);
  }
  EXPECT_EQ(s.GetInt("count"), static_cast<int>(s.diary().size()));
  EXPECT_NEAR(s.GetFloat("totalTime"), seconds, 1e-3);
  EXPECT_FLOAT_EQ(s.GetFloat("maxTime"), longest);
  EXPECT_FLOAT_EQ(s.GetFloat("totalSize"), static_cast<float>(s.diary().size()));
}

void Copy(const SettingsStore& from, SettingsStore& to) {
  for (const auto& [key, value] : from.values()) {
    if (auto* i = std::get_if<int>(&value)) to.SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
      to.SetFloat(key, *f);
    else
      to.SetString(key, std::get<std::string>(value));
  }
  ASSERT_TRUE(to.AddDiaryEntries(from.diary()));
}

using Step = std::function<void(SettingsStore&)>;

TEST(SharedStoreMergeTest, EachCopysChangesReachTheSharedCopyAndTheFiguresFollowTheRows) {
  struct Case {
    const char* name;
    Step before;  // what both copies held when they last agreed
    Step ours;    // this copy since then
    Step theirs;  // the shared copy since then (other tabs' writes)
    std::vector<int64_t> rows;
    float volume;  // the "volume" key after the merge (-1: absent)
    bool write;    // this copy holds something the shared copy lacks
  };
  const Step none = [](SettingsStore&) {};
  const Case cases[] = {
      {"a session in each copy: both kept",
       [](SettingsStore& s) { Session(s, 1000, 12); },
       [](SettingsStore& s) { Session(s, 5000, 13); },
       [](SettingsStore& s) { Session(s, 3000, 14); },
       {1000, 3000, 5000},
       -1,
       true},
      {"the shared copy already has this copy's session (a write that landed late): counted once",
       none,
       [](SettingsStore& s) { Session(s, 5000, 13); },
       [](SettingsStore& s) { Session(s, 5000, 13); },
       {5000},
       -1,
       false},
      {"two sessions begun in the same millisecond in two tabs are two rows",
       none,
       [](SettingsStore& s) { Session(s, 5000, 13); },
       [](SettingsStore& s) { Session(s, 5000, 20); },
       {4999, 5000},
       -1,
       true},
      {"a setting changed here is this copy's; one changed there stays",
       [](SettingsStore& s) {
         s.SetFloat("volume", 0.5f);
         s.SetInt("paceCues", 1);
       },
       [](SettingsStore& s) { s.SetFloat("volume", 0.25f); },
       [](SettingsStore& s) { s.SetInt("paceCues", 2); },
       {},
       0.25f,
       true},
      {"a setting changed only there is taken in, and nothing is left to write",
       [](SettingsStore& s) { s.SetFloat("volume", 0.5f); },
       none,
       [](SettingsStore& s) { s.SetFloat("volume", 0.75f); },
       {},
       0.75f,
       false},
      {"cleared here: the shared copy's sessions go too, a later one here stays",
       [](SettingsStore& s) {
         Session(s, 1000, 12);
         s.SetFloat("volume", 0.5f);
       },
       [](SettingsStore& s) {
         s.DeleteAll();
         Session(s, 9000, 11);
       },
       [](SettingsStore& s) { Session(s, 3000, 14); },
       {9000},
       -1,
       true},
      {"cleared there: this copy's old sessions do not come back, its new one is added",
       [](SettingsStore& s) { Session(s, 1000, 12); },
       [](SettingsStore& s) { Session(s, 9000, 11); },
       [](SettingsStore& s) { s.DeleteAll(); },
       {9000},
       -1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStore ours, theirs;
    c.before(ours);
    c.before(theirs);
    SharedStoreCopy copy(ours, kCounted, "tab");
    c.ours(ours);
    c.theirs(theirs);
    const bool write = copy.Prepare(SharedStoreCopy::Shared::Changed, &theirs);
    EXPECT_EQ(write, c.write);
    if (write) copy.Done(true);
    EXPECT_EQ(Starts(ours), c.rows);
    EXPECT_FLOAT_EQ(ours.GetFloat("volume", -1), c.volume);
    ExpectFiguresFollowRows(ours);
    EXPECT_FALSE(copy.Prepare(SharedStoreCopy::Shared::Unchanged, nullptr)) << "written: nothing left to write";
  }
}

// A write that fails (quota, storage cleared, a tab closed) is merged again at the retry, against
// the shared copy as it then is; one reported failed may still have landed.
TEST(SharedStoreMergeTest, RetriesAfterAFailedWriteNeitherLoseNorDoubleASession) {
  struct Case {
    const char* name;
    bool landed;  // the write reported failed reached the shared copy after all
    bool clear;   // this copy was cleared before its session
    std::vector<int64_t> rows;
  };
  const Case cases[] = {
      {"failed, retried", false, false, {1000, 3000, 5000}},
      {"reported failed but landed, retried", true, false, {1000, 3000, 5000}},
      {"a clear here failed, retried", false, true, {5000}},
      {"a clear here reported failed but landed, retried", true, true, {5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStore ours, shared;
    Session(ours, 1000, 12);
    Session(shared, 1000, 12);
    SharedStoreCopy copy(ours, kCounted, "tab");
    if (c.clear) ours.DeleteAll();
    Session(ours, 5000, 13);
    Session(shared, 3000, 14);  // another tab's session
    ASSERT_TRUE(copy.Prepare(SharedStoreCopy::Shared::Changed, &shared));
    copy.Done(false);
    if (c.landed) {
      SettingsStore landed;
      Copy(ours, landed);
      Session(landed, 7000, 15);  // yet another tab's, after it
      copy.Prepare(SharedStoreCopy::Shared::Changed, &landed);
      std::vector<int64_t> rows = c.rows;
      rows.push_back(7000);
      EXPECT_EQ(Starts(ours), rows);
    } else {
      ASSERT_TRUE(copy.Prepare(SharedStoreCopy::Shared::Changed, &shared));
      copy.Done(true);
      EXPECT_EQ(Starts(ours), c.rows);
    }
    ExpectFiguresFollowRows(ours);
  }
}

}  // namespace
}  // namespace lull
