// The session side of the touch sensor: what is stored around the 10-second limit, guided
// sessions, closing on the menu's return, the stored statistics and their texts in both layouts,
// the result fade, the duration checks, the formatters, and the statistics surviving a killed
// process.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/touch_sensor.h"
#include "platform/services/settings_store.h"
#include "platform/services/settings_store_lock.h"
#include "tests/core/touch_sensor_rig.h"

namespace lull {
namespace {

using testing::kWordJoiner;
using testing::RigOptions;
using testing::ScratchDir;
using testing::SensorRig;

// Frames of 1/8 s add up exactly in single precision, so a session's length is what the test says.
constexpr float kStep = 0.125f;

// Holds the finger for `seconds` (a multiple of 1/8 s) and `extra` seconds more in one last frame.
void Session(SensorRig& rig, float seconds, float extra = 0) {
  // Ten seconds become 80 frames. The cast cuts off the remainder, so a length that is not a
  // multiple of kStep would come out short; odd lengths go through `extra`.
  rig.Stroke(static_cast<int>(seconds / kStep), 4, kStep);
  if (extra > 0) rig.Stroke(1, 4, extra);
}

TEST(TouchSession, OnlySessionsLongerThanTenSecondsAreStored) {
  struct Case {
    float seconds, extra;
    bool stored;
    const char* shown;
  };
  const Case cases[] = {
      {10, 0, false, ""}, {10, 0.1f, true, "00:00:10"}, {9.5f, 0, false, ""}, {30, 0, true, "00:00:30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds + c.extra);
    SensorRig rig;
    rig.engine->time().SetUtcStart(1.7e9);
    rig.Start();
    Session(rig, c.seconds, c.extra);
    EXPECT_FLOAT_EQ(rig.sensor->currentTime(), c.seconds + c.extra);
    EXPECT_TRUE(rig.sensor->isRunning());
    rig.sensor->ReturnToMenu();
    EXPECT_FALSE(rig.sensor->isRunning());
    EXPECT_FALSE(rig.sensor->isTouching()) << "the back key ends touching at once";

    Engine& e = *rig.engine;
    EXPECT_EQ(e.analytics().Count("session_start"), 1) << "sent for every closed session";
    EXPECT_EQ(rig.sensor->count(), c.stored ? 1 : 0);
    EXPECT_EQ(e.settings().HasKey("count"), c.stored);
    EXPECT_EQ(e.log().Count("Session Saved!"), c.stored ? 1 : 0);
    EXPECT_EQ(rig.sensor->lastText->text(), c.shown);
    if (c.stored) {
      EXPECT_FLOAT_EQ(rig.sensor->totalTime(), c.seconds + c.extra);
      EXPECT_FLOAT_EQ(rig.sensor->maxTime(), c.seconds + c.extra) << "an absent key reads as 0";
      EXPECT_EQ(rig.sensor->lastLabel->text(), "Time");
      // One mindful session, ending now on the wall clock and as long as the counted time.
      ASSERT_EQ(e.healthStore().writes().size(), 1u);
      const HealthStore::Write& w = e.healthStore().writes()[0];
      EXPECT_DOUBLE_EQ(w.endUtc, 1.7e9 + rig.engine->time().unscaledTime());
      EXPECT_NEAR(w.endUtc - w.startUtc, c.seconds + c.extra, 1e-5);
      // One diary row: the wall-clock span of the session, what it counted and its settings.
      ASSERT_EQ(e.settings().diary().size(), 1u);
      const DiaryEntry& d = e.settings().diary()[0];
      EXPECT_EQ(d.endMs, static_cast<int64_t>(std::floor(w.endUtc * 1000)));
      EXPECT_GE(static_cast<double>(d.endMs - d.startMs) / 1000 + 0.001, c.seconds + c.extra)
          << "the span holds the counted time";
      EXPECT_FLOAT_EQ(d.seconds, rig.sensor->totalTime());
      EXPECT_FLOAT_EQ(d.size, rig.sensor->totalSize());
      EXPECT_FLOAT_EQ(d.minSpeed, rig.sensor->minSpeed);
      EXPECT_FLOAT_EQ(d.maxSpeed, rig.sensor->maxSpeed);
      EXPECT_EQ(DiaryEntryProblem(d), nullptr);
    } else {
      EXPECT_TRUE(e.healthStore().writes().empty());
      EXPECT_TRUE(e.settings().diary().empty());
    }
  }
}

// On the desktop UTC comes from the wall clock: a stall or a suspend before the close (frames that
// the engine counts as a third of a second at most) does not pull the mindful session's end back.
TEST(TouchSession, TheMindfulSessionEndsAtTheWallClockAfterAStall) {
  SensorRig rig;
  double wall = 1.7e9;
  rig.engine->time().SetUtcClock([&wall] { return wall; });
  rig.Start();
  wall += 3600;  // suspended for an hour, then one long frame
  rig.Idle(1, 3600);
  Session(rig, 12);
  wall += 12;
  rig.sensor->ReturnToMenu();
  ASSERT_EQ(rig.engine->healthStore().writes().size(), 1u);
  const HealthStore::Write& w = rig.engine->healthStore().writes()[0];
  EXPECT_DOUBLE_EQ(w.endUtc, wall);
  EXPECT_NEAR(w.endUtc - w.startUtc, 12, 1e-5);
}

// A store that cannot write (another connection holds the file): the session is kept and retried,
// "Session Saved!" waits for the commit, and the user is told meanwhile.
TEST(TouchSession, ASessionTheStoreCannotWriteYetIsNotReportedSaved) {
  const ScratchDir dir("touch-held");
  const std::filesystem::path db = dir.file("settings.sqlite");
  RigOptions opt;
  opt.settings = std::make_unique<SettingsStore>(db.string());
  ASSERT_TRUE(opt.settings->ok());
  SensorRig rig(std::move(opt));
  Text& error = rig.engine->scene()->CreateObject("StoreError").AddComponent<Text>();
  rig.sensor->storeErrorText = &error;
  rig.Start();
  EXPECT_EQ(error.text(), "");

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  Session(rig, 12);
  rig.sensor->ReturnToMenu();
  EXPECT_EQ(rig.sensor->count(), 1) << "the statistics show what the store keeps";
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 0);
  rig.Idle(16, kStep);  // two seconds of retries against the held file
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 0);
  EXPECT_EQ(error.text(), "Your statistics could not be saved.");

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  rig.Idle(9, kStep);  // the next retry, within a second
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 1);
  EXPECT_EQ(error.text(), "");
  SettingsStore reopened(db.string());
  EXPECT_EQ(reopened.GetInt("count"), 1);
  EXPECT_FLOAT_EQ(reopened.GetFloat("totalTime"), 12);
}

// A second window on a data folder another holds: its pages say its sessions are not saved yet,
// "Session Saved!" waits, and once the other lets go the session reaches the file and the words go.
TEST(TouchSession, AWindowWhoseFolderIsHeldSaysSoUntilItTakesItThenSaves) {
  const ScratchDir dir("touch-waiting");
  std::string error;
  auto other = std::make_unique<SettingsStoreLock>(SettingsStoreLock::Acquire(dir.path().string(), error));
  ASSERT_TRUE(other->held()) << error;
  const std::string db = dir.file("settings.db").string();
  RigOptions opt;
  opt.settings = std::make_unique<SettingsStore>(db, SettingsStore::Access::WhenLocked);
  ASSERT_TRUE(opt.settings->waitingForLock());
  SensorRig rig(std::move(opt));
  Text& page = rig.engine->scene()->CreateObject("Page Notice").AddComponent<Text>();
  Text& menu = rig.engine->scene()->CreateObject("Menu Notice").AddComponent<Text>();
  rig.sensor->storeErrorText = &page;
  rig.sensor->unsavedNoticeText = &menu;
  rig.Start();
  rig.Idle(2, kStep);
  EXPECT_EQ(page.text(), "Saved when the other window closes.");
  EXPECT_EQ(menu.text(), "Not saved yet.");

  Session(rig, 12);
  rig.sensor->ReturnToMenu();
  rig.Idle(16, kStep);
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 0);
  EXPECT_EQ(menu.text(), "Not saved yet.");

  other.reset();
  rig.Idle(9, kStep);  // the next try, within a second
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 1);
  EXPECT_EQ(page.text(), "");
  EXPECT_EQ(menu.text(), "");
  SettingsStore file(db, SettingsStore::Access::ReadExisting);
  EXPECT_EQ(file.GetInt("count"), 1);
  EXPECT_EQ(file.diary().size(), 1u);
}

// Ending the program with a session the file never took: one line in the log and the crash reports
// names how many and why; with everything saved, nothing is said.
TEST(TouchSession, QuittingWithAnUnsavedSessionSaysSo) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "the folder held by another" : "the folder free");
    const ScratchDir dir("touch-quit");
    std::string error;
    SettingsStoreLock other;
    if (held) other = SettingsStoreLock::Acquire(dir.path().string(), error);
    RigOptions opt;
    opt.settings = std::make_unique<SettingsStore>(dir.file("settings.db").string(), SettingsStore::Access::WhenLocked);
    SensorRig rig(std::move(opt));
    const std::filesystem::path crashes = dir.file("crashes.jsonl");
    rig.engine->crashReporter().SetFile(crashes.string());
    rig.Start();
    Session(rig, 12);
    rig.sensor->ReturnToMenu();
    rig.Idle(2, kStep);
    rig.engine.reset();
    std::ifstream f(crashes);
    std::stringstream text;
    text << f.rdbuf();
    if (held)
      EXPECT_NE(text.str().find("Not saved: 1 session of this window is lost (another lull is using"),
                std::string::npos)
          << text.str();
    else
      EXPECT_EQ(text.str(), "");
  }
}

TEST(TouchSession, ResultFadesInForStatsTimeThenOut) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "stored" : "too short");
    SensorRig rig;
    rig.Start();
    Session(rig, stored ? 12 : 5);
    rig.sensor->ReturnToMenu();
    CanvasGroup& g = *rig.sensor->lastGroup;
    // The close itself leaves the group invisible; the fade only moves with the frames that
    // follow.
    EXPECT_EQ(g.alpha, 0);
    rig.Idle(8, kStep);  // 1 s
    EXPECT_FLOAT_EQ(g.alpha, stored ? 1 : 0);
    rig.Idle(24, kStep);  // 4 s after the close
    EXPECT_FLOAT_EQ(g.alpha, stored ? 1 : 0);
    rig.Idle(8, kStep);  // past statsTime (5 s): fading out
    // These four frames bring the time since the close to 5.5 s, inside the fade-out. The eight
    // after them reach 6.5 s, when nothing may be left. In the too-short case alpha is 0
    // throughout.
    rig.Idle(4, kStep);
    EXPECT_LT(g.alpha, 1);
    rig.Idle(8, kStep);
    EXPECT_EQ(g.alpha, 0);
  }
}

// What decides is the mode at the moment of the close, not how the time was split. Guided time
// still adds to the length compared with the 10-second limit.
TEST(TouchSession, GuidedTimeCountsOnlyWhenTheSessionEndsOutsideGuidedMode) {
  struct Case {
    const char* name;
    float guidedFirst, freeThen, guidedLast;
    bool stored;
  };
  // The second case is stored with 17 s although its free part lasts only 2 s. The third is
  // dropped although its 15 free seconds alone would pass the limit, because it ends guided.
  const Case cases[] = {
      {"all guided", 20, 0, 0, false},
      {"guided, then free", 15, 2, 0, true},
      {"free, then guided to the end", 0, 15, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SensorRig rig;
    rig.Start();
    auto guided = [&](float seconds) {
      for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
        rig.sensor->Follow({300, 400, 0}, true);
        // The finger rests on the dot itself, so every one of these frames counts as following the
        // guide.
        rig.Press({300, 400});
        rig.Frame(kStep);
      }
    };
    guided(c.guidedFirst);
    if (c.freeThen > 0) {
      // Guided mode stays as last set, so it has to be switched off here or the free strokes would
      // still count as guided.
      rig.sensor->Follow({300, 400, 0}, false);
      Session(rig, c.freeThen);
    }
    // With 0 seconds the loop runs no frame and calls no Follow, which leaves the mode of the
    // previous part in force for the close.
    guided(c.guidedLast);
    EXPECT_FLOAT_EQ(rig.sensor->currentTime(), c.guidedFirst + c.freeThen + c.guidedLast)
        << "guided time advances the clock";
    rig.sensor->ReturnToMenu();
    EXPECT_EQ(rig.sensor->count(), c.stored ? 1 : 0);
    EXPECT_EQ(rig.engine->healthStore().writes().size(), c.stored ? 1u : 0u);
    EXPECT_EQ(rig.engine->analytics().Count("session_start"), 1);
  }
}

TEST(TouchSession, TheMenuReturningClosesTheSessionOnce) {
  SensorRig rig;
  rig.Start();
  Session(rig, 12);
  // Two seconds without a finger, twice the lift timeout. Lifting alone stops the clock but does
  // not end the session.
  rig.Idle(16, kStep);  // lifted past the timeout: still open while the menu is hidden
  EXPECT_TRUE(rig.sensor->isRunning());
  // Touching lasts until the lift timeout has passed: 7 more frames of 1/8 s (the 8th is at the
  // timeout itself and no longer touching).
  EXPECT_FLOAT_EQ(rig.sensor->currentTime(), 12.875f);
  rig.flow->Set(0.99f, true);
  rig.Idle(1, kStep);
  EXPECT_TRUE(rig.sensor->isRunning()) << "closes only above 0.99";
  rig.flow->Set(1, true);
  // The sensor notices the menu in its own update, so one frame has to run before the session can
  // be closed.
  rig.Idle(1, kStep);
  EXPECT_FALSE(rig.sensor->isRunning());
  // Five more seconds with the menu fully shown: the closing condition still holds, yet nothing
  // may be saved or sent a second time.
  rig.Idle(40, kStep);
  EXPECT_EQ(rig.sensor->count(), 1);
  EXPECT_EQ(rig.engine->log().Count("Session Saved!"), 1);
  EXPECT_EQ(rig.engine->analytics().Count("session_start"), 1);
}

// The screen may not sleep between a session's first touch and its close, and is free to at the
// menu; the device is asked on each change only, not every frame.
TEST(TouchSession, TheScreenStaysAwakeFromTheFirstTouchToTheClose) {
  SensorRig rig;
  rig.Start();
  const DeviceServices& device = rig.engine->deviceServices();
  rig.flow->Set(1, true);
  rig.Idle(20, kStep);
  EXPECT_FALSE(device.screenAwake) << "at the menu";
  EXPECT_EQ(device.screenAwakeRequests, 0);
  rig.flow->Set(0, true);
  rig.Stroke(1, 4, kStep);
  EXPECT_TRUE(device.screenAwake) << "from the first touching frame";
  Session(rig, 12);
  rig.Idle(40, kStep);
  EXPECT_TRUE(device.screenAwake) << "lifted, the menu not back yet";
  rig.flow->Set(1, true);
  rig.Idle(1, kStep);
  EXPECT_FALSE(device.screenAwake) << "the menu has returned";
  rig.Idle(20, kStep);
  rig.flow->Set(0, true);
  Session(rig, 3);  // too short to be stored, still a session
  rig.Idle(40, kStep);
  EXPECT_TRUE(device.screenAwake);
  rig.flow->Set(1, true);
  rig.Idle(20, kStep);
  EXPECT_FALSE(device.screenAwake);
  EXPECT_EQ(device.screenAwakeRequests, 4);
  EXPECT_EQ(rig.sensor->count(), 1);
}

TEST(TouchSession, StatisticsAccumulateAndShowInBothLayouts) {
  for (bool sizes : {false, true}) {
    SCOPED_TRACE(sizes ? "with sizes" : "without sizes");
    SensorRig rig;
    rig.sensor->displaySizeStats = sizes;
    rig.Start();
    rig.emission->SetSize(3);
    Session(rig, 12);
    rig.sensor->ReturnToMenu();
    rig.emission->SetSize(1);
    rig.Idle(1, kStep);
    rig.emission->SetSize(2);
    Session(rig, 15);
    rig.emission->SetSize(1);
    rig.sensor->ReturnToMenu();

    EXPECT_EQ(rig.sensor->count(), 2);
    EXPECT_FLOAT_EQ(rig.sensor->totalTime(), 27);
    EXPECT_FLOAT_EQ(rig.sensor->maxTime(), 15);
    EXPECT_FLOAT_EQ(rig.sensor->totalSize(), 5);
    EXPECT_FLOAT_EQ(rig.sensor->maxSize(), 3) << "the largest size of a session, not its last";

    const std::string mm = kWordJoiner + " mm";
    if (sizes) {
      EXPECT_EQ(rig.OwnText(rig.sensor->statsText).text(), "2\n\n00:00:27\n\n5.00" + mm + "\n\n00:00:15\n\n3.00" + mm);
      EXPECT_EQ(rig.OwnText(rig.sensor->statsLabel).text(),
                "Pauses\n\nTotal time\n\nTotal size\n\nLongest pause\n\nLargest size");
      EXPECT_EQ(rig.sensor->lastLabel->text(), "Time\n\nSize");
      EXPECT_EQ(rig.sensor->lastText->text(), "00:00:15\n\n2.00" + mm);
      EXPECT_EQ(rig.RowText(rig.sensor->statsText, 0).text(), "") << "the rows belong to the other layout";
    } else {
      const char* values[] = {"2", "00:00:27", "00:00:15"};
      const char* labels[] = {"Pauses", "Total time", "Longest pause"};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.RowText(rig.sensor->statsText, i).text(), values[i]);
        EXPECT_EQ(rig.RowText(rig.sensor->statsLabel, i).text(), labels[i]);
      }
      EXPECT_EQ(rig.sensor->lastText->text(), "00:00:15");
      EXPECT_EQ(rig.OwnText(rig.sensor->statsText).text(), "");
    }
  }
}

TEST(TouchSession, StoredStatisticsShowWhenTheMenuFirstAppearsAndAreNotRebuiltEveryFrame) {
  RigOptions opt;
  opt.settings = std::make_unique<SettingsStore>();
  // The store is filled before the rig takes ownership of it, as if an earlier run had saved these
  // values. 3725 s is 1 h, 2 min and 5 s.
  opt.settings->SetInt("count", 3);
  opt.settings->SetFloat("totalTime", 3725);
  opt.settings->SetFloat("maxTime", 59.9f);
  SensorRig rig(std::move(opt));
  rig.Start();
  rig.flow->Set(1, true);
  rig.Idle(1);
  Text& total = rig.RowText(rig.sensor->statsText, 1);
  EXPECT_EQ(rig.RowText(rig.sensor->statsText, 0).text(), "3");
  EXPECT_EQ(total.text(), "01:02:05");
  EXPECT_EQ(rig.RowText(rig.sensor->statsText, 2).text(), "00:00:59");
  // The version tells whether the text was written again, which comparing strings cannot show when
  // the same string is set twice.
  const uint32_t version = total.version();
  rig.Idle(120);
  EXPECT_EQ(total.version(), version) << "closed and built: nothing more to do";
  EXPECT_EQ(rig.engine->analytics().events().size(), 0u);
}

TEST(TouchSession, StatisticsLabelsFollowTheStringTableThatArrivesAfterTheFirstBuild) {
  SensorRig rig;
  // The scene is activated directly instead of through Start, which runs frames of its own; the
  // menu has to be shown in the very first one.
  rig.engine->ActivateScene();
  rig.flow->Set(1, true);  // the menu is shown from the first frame
  rig.Frame();
  Text& label = rig.RowText(rig.sensor->statsLabel, 0);
  ASSERT_EQ(label.text(), "id_number_of_pauses") << "built before the language file has been read";
  // The label is a reference to the same Text object, so the check after these frames proves that
  // the existing row was updated in place.
  for (int i = 0; i < 4; ++i) rig.Frame();
  EXPECT_EQ(label.text(), "Pauses");
  EXPECT_EQ(rig.RowText(rig.sensor->statsLabel, 2).text(), "Longest pause");
}

TEST(TouchSession, ReturnToMenuWithoutASessionDoesNothing) {
  SensorRig rig;
  rig.Start();
  rig.sensor->ReturnToMenu();
  EXPECT_TRUE(rig.engine->analytics().events().empty());
  // A press right after still counts as touching: lastTouchTime was not pushed back.
  rig.Stroke(1, 4);
  EXPECT_TRUE(rig.sensor->isTouching());
}

// ---- duration checks ----

TEST(TouchSession, PassedDurationAt600ThenEveryMinute) {
  // A step of 0.25 s lands exactly on the marks. 0.3 has no exact binary form, so the sum drifts
  // and a mark may fall between two frames; it must still be reported once.
  for (float dt : {0.25f, 0.3f}) {
    SCOPED_TRACE(dt);
    SensorRig rig;
    rig.Start();
    std::vector<float> repeating, once, ended;
    bool wasEnded = false;
    // Stopping at 740 s covers the marks at 600, 660 and 720 and stays short of the next one at
    // 780.
    while (rig.sensor->currentTime() < 740) {
      rig.Stroke(1, 4, dt);
      const float t = rig.sensor->currentTime();
      // Both forms are asked in the same frame, and the checks below expect both to report the
      // first mark: one query must not use up the answer of the other.
      if (rig.sensor->HasPassedDuration(600, true)) repeating.push_back(t);
      if (rig.sensor->HasPassedDuration(600, false)) once.push_back(t);
      // This is a lasting state, unlike HasPassedDuration, which is true only in the frame that
      // crosses a mark. The test therefore records the change from false to true.
      bool isEnded = rig.sensor->HasDurationEnded();  // duration 10 minutes
      if (isEnded && !wasEnded) ended.push_back(t);
      EXPECT_TRUE(!wasEnded || isEnded) << "stays ended while the session runs";
      wasEnded = isEnded;
    }
    ASSERT_EQ(repeating.size(), 3u);
    const float marks[] = {600, 660, 720};
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(repeating[static_cast<size_t>(i)], marks[i]);
      // The first frame at or past a mark is less than one step beyond it; the extra 1e-3 allows
      // for single-precision rounding.
      EXPECT_LT(repeating[static_cast<size_t>(i)], marks[i] + dt + 1e-3f);
    }
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0], repeating[0]);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], repeating[0]) << "inclusive: from the frame that reaches 600 s";
    rig.sensor->ReturnToMenu();
    EXPECT_FALSE(rig.sensor->HasDurationEnded());
    // A duration of 0 would be behind any running session, so false can only come from there being
    // none.
    EXPECT_FALSE(rig.sensor->HasPassedDuration(0, true)) << "no counting session";
  }
}

TEST(TouchSession, DurationNeverEndsWithoutASessionLength) {
  SensorRig rig;
  rig.Start();
  rig.flow->useDuration = false;
  // The duration is in minutes: 0.1 is 6 s, well within the 12 s session. Only useDuration holds
  // the end back, and switching it on takes effect without another frame.
  rig.flow->duration = 0.1f;
  Session(rig, 12);
  EXPECT_FALSE(rig.sensor->HasDurationEnded());
  rig.flow->useDuration = true;
  EXPECT_TRUE(rig.sensor->HasDurationEnded());
}

// ---- formatters ----

TEST(TouchSessionFormat, FloatToTime) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00:00"},     {3725, "01:02:05"},    {59.9f, "00:00:59"},
                        {36000, "10:00:00"}, {360000, "100:00:00"}, {35999.9f, "09:59:59"},
                        {600, "00:10:00"},   {-61, "-00:01:01"},    {NAN, "00:00:00"}};
  std::string reused;
  for (const Case& c : cases) {
    EXPECT_EQ(TouchSensor::FloatToTime(c.seconds), c.text) << c.seconds;
    TouchSensor::FloatToTime(c.seconds, reused);
    EXPECT_EQ(reused, c.text);
  }
}

TEST(TouchSessionFormat, FloatToSize) {
  struct Case {
    float dpi;
    float size;
    std::string text;
  };
  const std::string j = kWordJoiner;
  const Case cases[] = {
      {0, 5, "5.00" + j + " mm"},       {0, 12, "1.20" + j + " cm"},      {0, 0, "0.00" + j + " mm"},
      {0, 9.99f, "9.99" + j + " mm"},   {0, 999.9f, "99.99" + j + " cm"}, {0, 1500, "1.50" + j + " m"},
      {0, 2500000, "2.50" + j + " km"}, {440, 20, "6.23" + j + " cm"},  // 62.35 mm
      {440, 1, "3.12" + j + " mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.size));
    RigOptions opt;
    opt.dpi = c.dpi;
    SensorRig rig(std::move(opt));
    rig.Start();
    EXPECT_EQ(rig.sensor->FloatToSize(c.size), c.text);
  }
}

// ---- the statistics survive a killed process ----

TEST(TouchSessionDurability, StatisticsSurviveAKillRightAfterTheClose) {
  const ScratchDir dir("touch-kill");
  const std::filesystem::path db = dir.file("settings.sqlite");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child: a session on a real file, closed, then it tells the parent and waits to die.
    ::close(ready[0]);
    {
      RigOptions opt;
      opt.settings = std::make_unique<SettingsStore>(db.string());
      if (!opt.settings->ok()) ::_exit(2);
      opt.assetsUnder = dir.path();  // the child is killed: its folders go with the parent's
      SensorRig rig(std::move(opt));
      rig.Start();
      Session(rig, 12);
      rig.flow->Set(1, true);
      rig.Idle(10, kStep);  // the menu returns and closes the session
      if (rig.sensor->count() != 1) ::_exit(3);
      char c = 'k';
      if (::write(ready[1], &c, 1) != 1) ::_exit(4);
      for (;;) ::pause();  // killed here, with the engine and its store still open
    }
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child did not close its session";
  ::close(ready[0]);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  SettingsStore reopened(db.string());
  ASSERT_TRUE(reopened.ok()) << reopened.error();
  EXPECT_EQ(reopened.GetInt("count"), 1);
  // The menu returned in the first frame after the lift: the close comes before that frame's advance.
  EXPECT_FLOAT_EQ(reopened.GetFloat("totalTime"), 12);
  EXPECT_FLOAT_EQ(reopened.GetFloat("maxTime"), 12);
  EXPECT_TRUE(reopened.HasKey("totalSize"));
  EXPECT_TRUE(reopened.HasKey("maxSize"));
  ASSERT_EQ(reopened.diary().size(), 1u) << "the diary's row came with the totals";
  EXPECT_FLOAT_EQ(reopened.diary()[0].seconds, 12);
}

// Kills that land while sessions are being stored: every stored session adds the same length and
// size, so whatever the moment of the kill, the five keys agree with the count (all of a session or
// none of it).
TEST(TouchSessionDurability, AKillDuringTheCloseNeverTearsTheStatistics) {
  const ScratchDir dir("touch-torn");
  const std::filesystem::path db = dir.file("settings.sqlite");
  constexpr float kLength = 10.125f;  // 81 frames of 1/8 s: sums stay exact in single precision
  constexpr float kSize = 2;
  int sessionsSeen = 0;
  for (int kill = 0; kill < 24; ++kill) {
    SCOPED_TRACE(kill);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child closes sessions back to back, so nearly all its time is spent storing them.
      ::close(ready[0]);
      RigOptions opt;
      opt.settings = std::make_unique<SettingsStore>(db.string());
      if (!opt.settings->ok()) ::_exit(2);
      opt.assetsUnder = dir.path();  // the child is killed: its folders go with the parent's
      SensorRig rig(std::move(opt));
      // A wall clock that runs on between the closes, as it does between real sessions.
      double wall = 1.7e9 + 1000.0 * kill * 1e4;
      rig.engine->time().SetUtcClock([&wall] { return wall += 1; });
      rig.Start();
      rig.emission->SetSize(kSize);
      rig.Stroke(1, 4, kStep);
      rig.sensor->ReturnToMenu();
      bool told = false;
      for (;;) {
        for (int i = 0; i < 81; ++i) rig.sensor->UpdateSession();
        rig.sensor->ResetSession();
        if (!told) {
          char c = 'k';
          if (::write(ready[1], &c, 1) != 1) ::_exit(4);
          told = true;
        }
      }
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child did not store a session";
    ::close(ready[0]);
    // Kills at different moments of the child's loop.
    ::usleep(static_cast<useconds_t>(200 + 450 * kill));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore reopened(db.string());
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    const int n = reopened.GetInt("count");
    EXPECT_GT(n, sessionsSeen) << "the session the child reported is stored";
    sessionsSeen = n;
    EXPECT_FLOAT_EQ(reopened.GetFloat("totalTime"), kLength * static_cast<float>(n));
    EXPECT_FLOAT_EQ(reopened.GetFloat("totalSize"), kSize * static_cast<float>(n));
    EXPECT_FLOAT_EQ(reopened.GetFloat("maxTime"), kLength);
    EXPECT_FLOAT_EQ(reopened.GetFloat("maxSize"), kSize);
    // The diary went in the same transactions: one row per counted session, and (the store started
    // empty) its seconds add up to the stored total, summed in the same order.
    EXPECT_EQ(reopened.diary().size(), static_cast<size_t>(n));
    float seconds = 0;
    for (const DiaryEntry& d : reopened.diary()) seconds += d.seconds;
    EXPECT_EQ(seconds, reopened.GetFloat("totalTime"));
  }
}

}  // namespace
}  // namespace lull
