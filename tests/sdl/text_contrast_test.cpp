// Every text the exercise shows can be read: on the real GL pipeline (Mesa under Xvfb) the menu,
// a session with its guided instruction, the time-up message, the pause overlay, the last result
// over the colour field and the statistics page are drawn in every language on a 9:16, a 9:21 and
// a 4:3 window. Each frame is drawn twice, with its texts and without them; a text's glyph pixels
// are those the text changed most, and the contrast of each against the same pixel without the
// text (what lies beneath it) must reach 4.5:1, or 3:1 for large print (34 canvas units and more,
// about 24 CSS pixels on a phone). Texts still fading in or out are passed over.
//
// A run is one engine and window per language and shape (about nine seconds each on Mesa's
// software renderer). The grounds and colours are the same in every language; what a language
// changes is how far its texts wrap and run, and its font. So 9:16 walks all eleven, and the
// narrow and the wide window walk the longest Latin and Cyrillic texts and a CJK face (German,
// Russian, Japanese); LULL_CONTRAST_ALL=1 walks every language on every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_player.h"
#include "platform/scene/engine.h"
#include "platform/sdl/desktop_runner.h"
#include "platform/gl/screenshot.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_draw_item.h"
#include "platform/ui/ui_system.h"
#include "tests/testing/gl_driver_scope.h"
#include "tests/testing/shipped_languages.h"

namespace lull {
namespace {

using nlohmann::json;

constexpr float kDt = 1.f / 60;
constexpr int kLargePrint = 34;  // canvas units

struct Shape {
  const char* name;
  int width, height;
  bool everyLanguage;  // else only kTelling
};
constexpr Shape kShapes[] = {{"9:16", 540, 960, true}, {"9:21", 432, 1008, false}, {"4:3", 960, 720, false}};
constexpr SystemLanguage kTelling[] = {SystemLanguage::German, SystemLanguage::Russian, SystemLanguage::Japanese};

double Luminance(Color c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a text item's lines land on screen (pixels, origin bottom-left), as the renderer places them.
bool InkBox(const UiDrawItem& it, Rect& out) {
  if (!it.text || it.string.empty() || it.rectSize.x <= 0 || it.rectSize.y <= 0) return false;
  const TextLayout& layout = it.text->Layout(it.wrapWidth);
  if (layout.lines.empty() || layout.width <= 0) return false;
  const float w = it.rectSize.x, h = it.rectSize.y;
  const Vec2 a = AnchorFraction(it.alignment);
  const float top = h - (1.f - a.y) * (h - layout.height);
  const float left = a.x * (w - layout.width);
  auto at = [&](float x, float y) {
    const Vec2 ex = (it.corners[3] - it.corners[0]) * (1.f / w), ey = (it.corners[1] - it.corners[0]) * (1.f / h);
    return it.corners[0] + ex * x + ey * y;
  };
  const Vec2 p0 = at(left, top - layout.height), p1 = at(left + layout.width, top);
  out = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  return true;
}

// One run through every screen: the snapshot steps name the moments measured.
json Timeline(const Shape& s) {
  const float y = static_cast<float>(s.height) * (1.f - 330.f / 1136.f);
  const float x0 = static_cast<float>(s.width) * 0.5f - 0.11f * static_cast<float>(s.height);
  const float x1 = static_cast<float>(s.width) * 0.5f + 0.11f * static_cast<float>(s.height);
  // The instant steps after a snapshot wait a few frames: the frame measured is the snapshot's own.
  json steps = json::array({{{"wait", 2.5}}, {{"snapshot", "menu"}}, {{"wait", 0.05}}, {{"press", {x0, y}}}});
  auto strokes = [&](int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back({{"move", {x1, y}}, {"seconds", 1}});
      steps.push_back({{"move", {x0, y}}, {"seconds", 1}});
    }
  };
  strokes(5);
  steps.push_back({{"snapshot", "session"}});
  steps.push_back({{"wait", 0.05}});
  strokes(1);
  steps.push_back({{"key", "space"}, {"down", true}});
  steps.push_back({{"wait", 1.5}});
  steps.push_back({{"snapshot", "pause overlay"}});
  steps.push_back({{"wait", 0.05}});
  steps.push_back({{"key", "space"}, {"down", false}});
  steps.push_back({{"wait", 1}});
  strokes(3);
  steps.push_back({{"snapshot", "time up"}});
  steps.push_back({{"wait", 0.05}});
  steps.push_back({{"release", true}});
  steps.push_back({{"wait", 3.2}});
  steps.push_back({{"snapshot", "last result"}});
  steps.push_back({{"wait", 0.05}});
  steps.push_back({{"call", "*:UIFlow.OnShowStats"}});
  steps.push_back({{"wait", 2.5}});
  steps.push_back({{"snapshot", "statistics"}});
  return steps;
}

struct Finding {
  std::string where;
  double ratio;
};

class TextContrastTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      GTEST_SKIP() << "no display to open a window on (run the tests under xvfb-run)";
  }

  // Runs the timeline on a fresh engine and window; every text of every snapshot that fails is
  // added to `failures`.
  void Run(const Shape& shape, SystemLanguage language, std::vector<Finding>& failures, int& measured) {
    EngineServices services;
    const char* assets = std::getenv("LULL_ASSETS_DIR");
    services.assetsRoot = assets ? assets : "assets";
    auto engine = std::make_unique<Engine>(std::move(services));
    engine->log().echoToStderr = false;
    engine->device().systemLanguage = language;
    // A session long enough for the guide and the pause, short enough to end within the run.
    engine->settings().SetFloat("duration", 0.22f);
    WindowOptions w;
    w.width = shape.width;
    w.height = shape.height;
    w.hidden = true;
    w.vsync = false;
    std::string error;
    std::unique_ptr<DesktopRunner> runner;
    bool attached = false;
    {
      testing::GlDriverScope driver;  // the driver's own allocations stay out of the leak check
      runner = DesktopRunner::Open(w, error);
      attached = runner && runner->Attach(*engine, error);
    }
    ASSERT_TRUE(attached) << error;
    engine->device().screenWidth = shape.width;
    engine->device().screenHeight = shape.height;
    engine->SetSceneList(ProgramScenes());
    engine->LoadSceneNow(engine->SceneIndex("exercise"));

    // Every frame is drawn, as on screen: the colour field's look builds up over frames.
    ScenarioPlayer player(Timeline(shape));
    for (bool more = true; more;) {
      const size_t before = player.snapshots().size();
      more = runner->Step(*engine, kDt, &player) && player.snapshots().size() < 6;
      if (player.snapshots().size() > before)
        Measure(*engine, *runner, shape, language, LatestSnapshot(player), failures, measured);
    }
    {
      testing::GlDriverScope driver;
      runner.reset();
    }
    engine.reset();
  }

  // The snapshot taken last: the first of the timeline's names not yet measured, latest first.
  std::string LatestSnapshot(const ScenarioPlayer& player) {
    for (const char* n : {"statistics", "last result", "time up", "pause overlay", "session", "menu"})
      if (player.snapshots().contains(n) && !seen_.contains(n)) {
        seen_[n] = true;
        return n;
      }
    return "?";
  }

  void Measure(Engine& engine, DesktopRunner& runner, const Shape& shape, SystemLanguage language,
               const std::string& screen, std::vector<Finding>& failures, int& measured) {
    const int w = engine.device().screenWidth, h = engine.device().screenHeight;
    runner.renderer().Render(engine, w, h);
    Screenshot with;
    with.Capture(w, h);
    std::vector<UiDrawItem> items;
    engine.System<UiSystem>().BuildDrawList(items);
    std::vector<std::pair<Graphic*, Color>> hidden;
    for (const UiDrawItem& it : items)
      if (it.kind == UiDrawKind::Text && it.graphic) {
        auto* g = const_cast<Graphic*>(it.graphic);
        hidden.emplace_back(g, g->color());
        Color c = g->color();
        c.a = 0;
        g->SetColor(c);
      }
    runner.renderer().Render(engine, w, h);
    Screenshot without;
    without.Capture(w, h);
    for (auto& [g, c] : hidden) g->SetColor(c);
    if (const char* dir = std::getenv("LULL_CONTRAST_SHOTS")) {
      std::string err, base = std::string(dir) + "/" + ToString(language) + "_" + std::to_string(w) + "_" + screen;
      with.WritePng(base + ".png", err);
      without.WritePng(base + "_bare.png", err);
    }

    for (const UiDrawItem& it : items) {
      Rect box;
      if (it.kind != UiDrawKind::Text || it.color.a < 0.95f || !InkBox(it, box)) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(box.xMin())));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(box.xMax())));
      const int y0 = std::max(0, static_cast<int>(std::floor(box.yMin())));
      const int y1 = std::min(h - 1, static_cast<int>(std::ceil(box.yMax())));
      if (x1 - x0 < 2 || y1 - y0 < 2) continue;  // off screen
      // The pixels the text changed most are its glyphs' cores.
      float most = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          most = std::max(most, Diff(with.Pixel(x, h - 1 - y), without.Pixel(x, h - 1 - y)));
      std::vector<double> ratios;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const Color a = with.Pixel(x, h - 1 - y), b = without.Pixel(x, h - 1 - y);
          if (most > 0.02f && Diff(a, b) >= 0.85f * most) ratios.push_back(Contrast(a, b));
        }
      // The glyphs' cores (the pixels changed nearly as much as the most) carry the text's own
      // colour; where the ground under them varies (the colour field), the worst tenth counts.
      const double ratio = ratios.empty() ? 1.0 : Percentile(ratios, 0.1);
      const double need = it.text->fontSize() >= kLargePrint ? 3.0 : 4.5;
      ++measured;
      if (ratio + 1e-9 < need) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " (%.2f:1, needs %.1f)", ratio, need);
        failures.push_back({std::string(ToString(language)) + ", " + shape.name + ", " + screen + ": \"" +
                                std::string(it.string.substr(0, 48)) + "\"" + buf,
                            ratio});
      }
    }
  }

  static float Diff(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
  }
  static double Percentile(std::vector<double>& v, double p) {
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
  }

  json seen_ = json::object();
};

TEST_P(TextContrastTest, EveryTextOfEveryScreenStandsOutFromWhatLiesBeneathIt) {
  std::vector<Finding> failures;
  int measured = 0;
  const bool all = GetParam().everyLanguage || std::getenv("LULL_CONTRAST_ALL");
  for (SystemLanguage language : testing::kShippedLanguages) {
    if (!all && std::find(std::begin(kTelling), std::end(kTelling), language) == std::end(kTelling)) continue;
    if (const char* only = std::getenv("LULL_CONTRAST_LANGUAGE"); only && only != std::string(ToString(language)))
      continue;
    seen_ = json::object();
    ASSERT_NO_FATAL_FAILURE(Run(GetParam(), language, failures, measured));
  }
  EXPECT_GT(measured, 6) << "each screen shows several texts";
  for (const Finding& f : failures) ADD_FAILURE() << f.where;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextContrastTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string n = info.param.name;
  return n.replace(n.find(':'), 1, "by");
});

}  // namespace
}  // namespace lull
