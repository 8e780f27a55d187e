// Every control of the menu, of the More settings sheet and of the statistics page takes presses from an area at least
// 9 mm high and wide (48 CSS pixels on a phone), on desktop windows and phone screens from 4:3 to 9:21; a press just
// inside each edge of that area reaches the control itself, and no two controls of a page share a point of their areas
// (a finger between them would press the wrong one).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes/more_settings.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

struct Window {
  const char* name;
  int width, height;
  float dpi;  // a phone's CSS pixels count at the density where 48 of them make 9 mm
};
constexpr float kCssDpi = 48.f / 9.f * 25.4f;
const Window kWindows[] = {
    {"desktop 9:16", 540, 960, 100},    {"desktop 9:21", 432, 1008, 100},    {"desktop 4:3", 960, 720, 100},
    {"desktop 5:4", 1280, 1024, 96},    {"phone 9:19.5", 390, 844, kCssDpi}, {"phone 9:20", 412, 915, kCssDpi},
    {"tablet 3:4", 768, 1024, kCssDpi},
};

struct Control {
  Selectable* control;
  Rect area;  // screen pixels
};

bool HoldsControls(SceneObject& o) {
  for (Transform* c : o.transform().children())
    if (c->object().GetComponent<Selectable>() || HoldsControls(c->object())) return true;
  return false;
}

// The controls below `root` that take presses, with the screen rect of the area that takes them.
// A card that takes the presses its controls leave (so none reaches what lies under it) is ground,
// not a control.
void Gather(SceneObject& root, std::vector<Control>& out) {
  if (!root.activeInHierarchy()) return;
  if (auto* s = root.GetComponent<Selectable>(); s && s->IsInteractable() && !HoldsControls(root)) {
    const RectTransform* rt = root.GetComponent<RectTransform>();
    const Graphic* g = nullptr;
    root.ForEachComponent<Graphic>([&](const Graphic& c) {
      if (c.raycastTarget && !g) g = &c;
    });
    if (rt && g) {
      // The padded rect through the element's own transform (the arrow turns a quarter).
      const Rect r = g->HitRect(rt->rect());
      const Matrix4x4 m = root.transform().localToWorldMatrix();
      Rect area{};
      bool first = true;
      for (Vec2 p :
           {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMax(), r.yMin()}, Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
        const Vec2 q = m.MultiplyPoint3x4({p.x, p.y, 0}).xy();
        if (first) area = {q.x, q.y, 0, 0};
        const float x0 = std::min(area.xMin(), q.x), y0 = std::min(area.yMin(), q.y);
        const float x1 = std::max(area.xMax(), q.x), y1 = std::max(area.yMax(), q.y);
        area = {x0, y0, x1 - x0, y1 - y0};
        first = false;
      }
      out.push_back({s, area});
    }
  }
  for (Transform* c : root.transform().children()) Gather(c->object(), out);
}

// What a press at `p` reaches: the first control at or above the graphic hit there (a label inside
// a button takes the press for its button, as UiSystem::BeginPress resolves it).
const SceneObject* PressedControl(UiSystem& ui, Vec2 p) {
  for (SceneObject* o = ui.Raycast(p); o; o = o->parent())
    if (o->GetComponent<Selectable>()) return o;
  return nullptr;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(HitArea, EveryControlIsFingerSizedReachedAtItsEdgesAndAloneOnItsPage) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.name);
    EngineServices services;
    services.assetsRoot = testing_app::Env("LULL_ASSETS_DIR", "assets");
    Engine engine(std::move(services));
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
    engine.device().screenWidth = w.width;
    engine.device().screenHeight = w.height;
    engine.device().dpi = w.dpi;
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex("exercise"));
    auto run = [&](float seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.f / 60);
    };
    run(2);
    const float need = 9.f / 25.4f * w.dpi;  // pixels
    UiSystem& ui = engine.System<UiSystem>();

    struct Page {
      const char* name;
      std::vector<const char*> roots;
    };
    const Page pages[] = {
        {"menu", {"Canvas/Scroll View/Content/Menu Page"}},
        {"statistics",
         {"Canvas/Scroll View/Content/Stats Page", "Canvas/Scroll View/Content/Menu Page/Intro Group/Arrow"}},
        {"more settings", {"Canvas/More Settings/Sheet/Cards/List"}},
    };
    for (const Page& page : pages) {
      SCOPED_TRACE(page.name);
      if (std::string(page.name) == "statistics") {
        engine.scene()->FindComponent<UIFlow>()->OnShowStats();
        run(2.5);
      }
      if (std::string(page.name) == "more settings") {
        engine.scene()->FindComponent<UIFlow>()->OnShowMenu();
        run(2.5);
        engine.scene()->FindComponent<MoreSettings>()->Open();
        run(0.5);
      }
      std::vector<Control> controls;
      for (const char* path : page.roots) {
        SceneObject* root = engine.scene()->Find(path);
        ASSERT_NE(root, nullptr) << path;
        Gather(*root, controls);
      }
      ASSERT_GE(controls.size(), 3u);
      for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const std::string name = c.control->object().name();
        EXPECT_GE(c.area.width, need) << name << " is " << c.area.width / w.dpi * 25.4f << " mm wide";
        EXPECT_GE(c.area.height, need) << name << " is " << c.area.height / w.dpi * 25.4f << " mm high";
        // Only what lies on the screen can be pressed; the rest of the page is scrolled to.
        const Vec2 mid = c.area.center();
        const Vec2 probes[] = {{c.area.xMin() + 1, mid.y},
                               {c.area.xMax() - 1, mid.y},
                               {mid.x, c.area.yMin() + 1},
                               {mid.x, c.area.yMax() - 1}};
        for (const Vec2& p : probes) {
          if (p.y < 0 || p.y > static_cast<float>(w.height)) continue;
          {
            const SceneObject* got = PressedControl(ui, p);
            const SceneObject* hit = ui.Raycast(p);
            EXPECT_EQ(got, &c.control->object()) << name << " at (" << p.x << ", " << p.y << ") reaches "
                                                 << (got ? got->name() : std::string("no control")) << " (hits "
                                                 << (hit ? hit->Path() : std::string("nothing")) << ")";
          }
        }
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(Overlap(c.area, controls[j].area)) << name << " and " << controls[j].control->object().name();
      }
    }
  }
}

}  // namespace
}  // namespace lull
