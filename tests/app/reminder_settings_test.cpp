// The reminder's row on the "More settings" sheet and its page in the exercise scene: nothing is stored unless the
// device took the reminder (a device without a scheduler, one whose scheduler fails, one that takes it), a time and
// days chosen while off are kept for later and for the calendar file, the row says the reminder,
// and "Add to calendar" hands over a calendar file of the same choice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/reminder_settings.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/app/scenario_files.h"

namespace lull {
namespace {

constexpr const char* kMore = "Canvas/Scroll View/Content/Menu Page/Intro Group/Settings/More Settings";
constexpr const char* kRow = "Canvas/More Settings/Sheet/Cards/List/Reminder";
constexpr const char* kSheet = "Canvas/More Settings/Sheet/Cards/Reminder Sheet";

// A device whose scheduler refuses every reminder (a user manager that fails the request).
class FailingScheduler : public DeviceServices {
 public:
  bool RemindersAvailable() override { return true; }
  ReminderAnswer ApplyReminder(const ReminderChoice&) override { return {false, false, "systemctl failed"}; }
};

struct ReminderScene {
  explicit ReminderScene(std::unique_ptr<DeviceServices> device = nullptr, bool available = false) {
    EngineServices s;
    s.assetsRoot = testing_app::Env("LULL_ASSETS_DIR", "assets");
    if (device) s.deviceServices = std::move(device);
    engine = std::make_unique<Engine>(std::move(s));
    engine->log().echoToStderr = false;
    engine->System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
    engine->deviceServices().remindersAvailable = available;
    engine->time().SetUtcStart(1772452800);  // Monday 2026-03-02 12:00 UTC
    engine->time().SetLocalOffset(0);
    engine->SetSceneList(ProgramScenes());
    engine->LoadSceneNow(engine->SceneIndex("exercise"));
    Run(1.5f);
    // The reminder's row is on the sheet the card's "More settings" row opens.
    Tap(kMore);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->Frame(1.f / 60);
  }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = engine->scene()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  ReminderSettings& settings() { return *Find(kRow).GetComponent<ReminderSettings>(); }
  std::string Text(const std::string& path) { return Find(path).GetComponent<lull::Text>()->text(); }
  std::string rowValue() { return Text(std::string(kRow) + "/Value"); }
  std::string status() { return Text(std::string(kSheet) + "/Status"); }
  Toggle& toggle() { return *Find(std::string(kSheet) + "/Switch Row/Reminder Toggle").GetComponent<Toggle>(); }
  void Tap(const std::string& path) {
    Find(path).GetComponent<Button>()->Press();
    Run(0.1f);
  }

  std::unique_ptr<Engine> engine;
};

TEST(ReminderSettings, NothingIsStoredUnlessTheDeviceTookTheReminder) {
  struct Case {
    const char* what;
    std::function<ReminderScene()> make;
    bool switchShown;
    bool stored;
    const char* status;
  };
  const Case cases[] = {
      {"no scheduler here", [] { return ReminderScene(); }, false, false, "Reminders are not available here."},
      {"the scheduler fails", [] { return ReminderScene(std::make_unique<FailingScheduler>()); }, true, false,
       "The reminder could not be set."},
      {"the scheduler takes it", [] { return ReminderScene(nullptr, true); }, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReminderScene s = c.make();
    EXPECT_EQ(s.rowValue(), "Off") << "off by default";
    s.Tap(kRow);
    ASSERT_TRUE(s.settings().sheetOpen()) << "the row opens the sheet";
    EXPECT_EQ(s.Find(std::string(kSheet) + "/Switch Row").activeSelf(), c.switchShown)
        << "the switch only where reminders can be set";
    s.toggle().SetIsOn(true);
    s.Run(0.1f);
    EXPECT_EQ(s.settings().choice().on, c.stored);
    EXPECT_EQ(s.engine->settings().HasKey(ReminderChoice::keyOn), c.stored);
    EXPECT_EQ(s.toggle().isOn(), c.stored) << "the switch shows what is stored";
    EXPECT_EQ(s.status(), c.status);
    EXPECT_EQ(s.rowValue(), c.stored ? "08:00 · Every day" : "Off");
    s.Tap(std::string(kSheet) + "/Done Button");
    EXPECT_FALSE(s.settings().sheetOpen()) << "Done closes the sheet";
  }
}

TEST(ReminderSettings, ChangesGoToTheDeviceWhileOnAndAreKeptWhileOff) {
  ReminderScene s(nullptr, true);
  std::vector<ReminderChoice>& applied = s.engine->deviceServices().appliedReminders;
  s.Tap(kRow);
  // While off, a new time and new days reach no scheduler, but are kept.
  s.Tap(std::string(kSheet) + "/Time/Later");
  s.Tap(std::string(kSheet) + "/Time/Later");
  s.Tap(std::string(kSheet) + "/Days/Day 6");  // Saturday
  s.Tap(std::string(kSheet) + "/Days/Day 7");  // Sunday
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(s.engine->settings().GetInt(ReminderChoice::keyMinute), 8 * 60 + 30);
  EXPECT_EQ(s.engine->settings().GetInt(ReminderChoice::keyDays), 0x3e) << "Monday to Friday";
  EXPECT_EQ(s.Text(std::string(kSheet) + "/Time/Value"), "08:30");

  s.toggle().SetIsOn(true);
  s.Run(0.1f);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(applied.back().on);
  EXPECT_EQ(OnCalendarOf(applied.back()), "Mon,Tue,Wed,Thu,Fri *-*-* 08:30:00");
  EXPECT_EQ(s.rowValue(), "08:30 · Mo Tu We Th Fr");
  // While on, each change reaches the scheduler, around the clock.
  for (int i = 0; i < 35; ++i) s.settings().OnTimeStep(-ReminderSettings::kTimeStepMinutes);
  EXPECT_EQ(applied.back().minuteOfDay, 23 * 60 + 45);
  // The last day stays: a reminder on no day is switched off, not emptied.
  for (int weekday : {1, 2, 3, 4}) s.settings().OnDayToggle(weekday);
  s.settings().OnDayToggle(5);
  EXPECT_EQ(applied.back().days, 1 << 5);
  s.toggle().SetIsOn(false);
  s.Run(0.1f);
  EXPECT_FALSE(applied.back().on);
  EXPECT_FALSE(s.engine->settings().HasKey(ReminderChoice::keyOn));
  EXPECT_EQ(s.rowValue(), "Off");
}

TEST(ReminderSettings, AddToCalendarHandsOverTheChoiceAsACalendarFile) {
  ReminderScene s;  // no scheduler: the calendar is still offered
  s.Tap(kRow);
  s.Tap(std::string(kSheet) + "/Days/Day 1");  // Monday off
  s.Tap(std::string(kSheet) + "/Calendar Button");
  const auto& files = s.engine->deviceServices().savedFiles;
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "lull-reminder.ics");
  const std::string& ics = files[0].bytes;
  EXPECT_NE(ics.find("RRULE:FREQ=WEEKLY;BYDAY=TU,WE,TH,FR,SA,SU\r\n"), std::string::npos) << ics;
  // Monday noon: the first occurrence is Tuesday at 08:00 local time.
  EXPECT_NE(ics.find("DTSTART:20260303T080000\r\n"), std::string::npos) << ics;
  EXPECT_NE(ics.find("SUMMARY:Time for a pause\r\n"), std::string::npos) << ics;
  EXPECT_EQ(s.status(), "Downloaded as lull-reminder.ics");
}

}  // namespace
}  // namespace lull
