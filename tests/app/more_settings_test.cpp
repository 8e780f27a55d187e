// The settings card's "More settings" row and the sheet it opens, driven by a real pointer and real
// keys in the exercise scene: the row opens the sheet; the Back control, the back key and a tap on
// the dimmed menu each step back (from a row's page to the list, from the list to the menu); while
// the sheet is up the back key never quits and no press on it begins a session; and every piece of
// the sheet lies inside the screen, on a phone and in a landscape window.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/more_settings.h"
#include "app/scenes/scene_list.h"
#include "core/touch_sensor.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scripted_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

using testing_app::Env;

constexpr const char* kMoreRow = "Canvas/Scroll View/Content/Menu Page/Intro Group/Settings/More Settings";
constexpr const char* kSheet = "Canvas/More Settings/Sheet";
constexpr const char* kList = "Canvas/More Settings/Sheet/Cards/List";
constexpr const char* kBack = "Canvas/More Settings/Sheet/Cards/List/Back";
constexpr const char* kReminderRow = "Canvas/More Settings/Sheet/Cards/List/Reminder";
constexpr const char* kReminderPage = "Canvas/More Settings/Sheet/Cards/Reminder Sheet";
constexpr const char* kReminderDone = "Canvas/More Settings/Sheet/Cards/Reminder Sheet/Done Button";

class Menu {
 public:
  Menu(int width, int height) : engine_(Services()) {
    engine_.log().echoToStderr = false;
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine_.device().screenWidth = width;
    engine_.device().screenHeight = height;
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex("exercise"));
    Run(2);  // the menu has faded in
  }
  Engine& engine() { return engine_; }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      input.Apply(engine_.input());
      engine_.Frame(1.f / 60);
    }
  }
  SceneObject& Find(const char* path) {
    SceneObject* o = engine_.scene()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Vec2 CentreOf(const char* path) { return Find(path).GetComponent<RectTransform>()->screenCenter(); }
  // A finger down and up again at `at`, as a tap is.
  void Tap(Vec2 at) {
    input.Press(at);
    Run(0.1f);
    input.Release();
    Run(0.2f);
  }
  void Tap(const char* path) { Tap(CentreOf(path)); }
  void PressEscape() {
    input.SetKey(Key::Escape, true);
    Run(0.1f);
    input.SetKey(Key::Escape, false);
    Run(0.1f);
  }
  MoreSettings& more() { return *Find("Canvas/More Settings").GetComponent<MoreSettings>(); }
  bool sheetShown() { return Find(kSheet).activeInHierarchy(); }
  bool pageShown() { return Find(kReminderPage).activeInHierarchy(); }

  ScriptedInput input;

 private:
  static EngineServices Services() {
    EngineServices s;
    s.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
    return s;
  }
  Engine engine_;
};

// A point of the dimmed menu well away from the sheet's cards: the top of the screen, over the title.
Vec2 DimmedSpot(Menu& m) { return {m.engine().device().screenWidth * 0.5f, m.engine().device().screenHeight * 0.94f}; }

TEST(MoreSettings, EachWayBackStepsFromThePageToTheListAndFromTheListToTheMenu) {
  struct Way {
    const char* what;
    void (*fromPage)(Menu&);
    void (*fromList)(Menu&);
  };
  const Way ways[] = {
      {"the page's Done, the list's Back", [](Menu& m) { m.Tap(kReminderDone); }, [](Menu& m) { m.Tap(kBack); }},
      {"the back key", [](Menu& m) { m.PressEscape(); }, [](Menu& m) { m.PressEscape(); }},
      {"a tap on the dimmed menu", [](Menu& m) { m.Tap(DimmedSpot(m)); }, [](Menu& m) { m.Tap(DimmedSpot(m)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Menu m(1080, 1920);
    ASSERT_FALSE(m.sheetShown()) << "closed at first";
    m.Tap(kMoreRow);
    ASSERT_TRUE(m.sheetShown()) << "the card's last row opens the sheet";
    EXPECT_TRUE(m.Find(kList).activeInHierarchy());
    EXPECT_TRUE(m.more().isOpen());

    m.Tap(kReminderRow);
    ASSERT_TRUE(m.pageShown()) << "the reminder's row opens its page";
    way.fromPage(m);
    EXPECT_TRUE(m.sheetShown()) << "one step back from the page is the list";
    EXPECT_FALSE(m.pageShown());

    way.fromList(m);
    EXPECT_FALSE(m.sheetShown()) << "and one more is the menu";
    UIFlow* flow = UIFlow::Instance();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->showingMenu());
    EXPECT_FALSE(flow->showingStats());
    EXPECT_FALSE(m.engine().deviceServices().quitRequested) << "closing the sheet quits nothing";
    EXPECT_GT(flow->menuAlpha(), 0.99f) << "no session began under the sheet";

    // Closed, the back key is the menu's again.
    m.PressEscape();
    EXPECT_TRUE(m.engine().deviceServices().quitRequested) << "the back key on the menu quits";
  }
}

TEST(MoreSettings, NoPressOnTheOpenSheetBeginsASessionOrMovesThePages) {
  Menu m(1080, 1920);
  m.Tap(kMoreRow);
  ASSERT_TRUE(m.sheetShown());
  TouchSensor* sensor = m.engine().singletons().Get<TouchSensor>();
  ASSERT_NE(sensor, nullptr);
  // A slow stroke over the sheet's list card, where an empty menu would begin a session.
  const Vec2 from = m.CentreOf(kList);
  m.input.Press(from);
  for (int i = 0; i < 90; ++i) {
    m.input.MoveTo({from.x, from.y - 4.f * static_cast<float>(i)});
    m.Run(1.f / 60 + 1e-4f);
    ASSERT_FALSE(sensor->isTouching()) << "frame " << i;
  }
  m.input.Release();
  m.Run(1);
  UIFlow* flow = UIFlow::Instance();
  ASSERT_NE(flow, nullptr);
  EXPECT_GT(flow->menuAlpha(), 0.99f);
  EXPECT_FALSE(flow->showingStats()) << "the drag did not pull the statistics page up";
  EXPECT_TRUE(m.sheetShown()) << "a drag is no tap: the sheet stays";
}

TEST(MoreSettings, TheSheetAndItsPagesLieOnTheScreen) {
  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{1080, 1920}, Screen{1080, 2520}, Screen{1280, 720}, Screen{576, 1024}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Menu m(s.width, s.height);
    const Rect row = m.Find(kMoreRow).GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(row.y, 0.f) << "the card's last row is on the screen";
    m.Tap(kMoreRow);
    m.Tap(kReminderRow);
    ASSERT_TRUE(m.pageShown());
    m.Run(0.2f);
    for (const char* path : {kList, kReminderPage}) {
      const Rect r = m.Find(path).GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.x, 0.f) << path;
      EXPECT_GE(r.y, 0.f) << path;
      EXPECT_LE(r.x + r.width, static_cast<float>(s.width) + 0.5f) << path;
      EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.5f) << path;
    }
  }
}

}  // namespace
}  // namespace lull
