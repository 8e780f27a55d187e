// One message at a time: over the first seconds of a session (the pause-length hint, the guided
// instructions, the menu fading away) and over the pause overlay, no two texts that can be seen
// lie on top of each other, in every language, on a 9:16 and a 9:21 phone. The real exercise scene
// runs headless frame by frame; every frame the texts of the UI draw list are placed as the
// renderer places their lines, and the boxes of those with an alpha above 0.05 must not meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scenes/exercise_scene.h"
#include "app/scenes/more_settings.h"
#include "app/scenes/reminder_settings.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scripted_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_draw_item.h"
#include "platform/ui/ui_system.h"
#include "tests/testing/shipped_languages.h"

namespace lull {
namespace {

constexpr float kVisible = 0.05f;  // alpha above which a text counts as seen
// Height (fraction of the screen from the bottom) of the menu's empty middle, 330 canvas units below
// the top: a press there begins the session rather than catching a control.
constexpr float kStrokeCentre = 1.f - 330.f / 1136.f;

struct Box {
  float x0, y0, x1, y1;  // screen pixels
  const UiDrawItem* item;
};

// Where a text item's lines land: the block the layout fills, placed in the element's rect by its
// alignment (as the renderer places it), mapped through the rect's corners.
bool InkBox(const UiDrawItem& it, Box& out) {
  if (!it.text || it.string.empty() || it.rectSize.x <= 0 || it.rectSize.y <= 0) return false;
  const TextLayout& layout = it.text->Layout(it.wrapWidth);
  if (layout.lines.empty() || layout.width <= 0) return false;
  const float w = it.rectSize.x, h = it.rectSize.y;
  const float ax = AnchorFraction(it.alignment).x, ay = AnchorFraction(it.alignment).y;
  const float top = h - (1.f - ay) * (h - layout.height);
  const float left = ax * (w - layout.width);
  // The corners: bottom-left, top-left, top-right, bottom-right.
  auto at = [&](float x, float y) {
    const Vec2 ex = (it.corners[3] - it.corners[0]) * (1.f / w), ey = (it.corners[1] - it.corners[0]) * (1.f / h);
    return it.corners[0] + ex * x + ey * y;
  };
  const Vec2 p[4] = {at(left, top - layout.height), at(left, top), at(left + layout.width, top),
                     at(left + layout.width, top - layout.height)};
  out = {p[0].x, p[0].y, p[0].x, p[0].y, &it};
  for (const Vec2& q : p) {
    out.x0 = std::min(out.x0, q.x), out.x1 = std::max(out.x1, q.x);
    out.y0 = std::min(out.y0, q.y), out.y1 = std::max(out.y1, q.y);
  }
  return true;
}

class Session {
 public:
  Session(int width, int height, SystemLanguage language) : engine_(Services()) {
    engine_.log().echoToStderr = false;
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine_.device().screenWidth = width;
    engine_.device().screenHeight = height;
    engine_.device().systemLanguage = language;
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex("exercise"));
  }

  // Runs `seconds` of 60 Hz frames; after each, the visible texts that meet are reported once per
  // pair of elements.
  void Run(float seconds, const char* phase) {
    const int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) {
      finger.Apply(engine_.input());
      engine_.Frame(1.f / 60);
      Check(phase);
    }
  }
  // Strokes up and down through the middle of the screen (or at `across` of its width, around
  // `centre`, a height from the bottom) at a relaxed pace.
  void Strokes(float seconds, const char* phase, float across = 0.5f, float centre = kStrokeCentre) {
    const float w = static_cast<float>(engine_.device().screenWidth),
                h = static_cast<float>(engine_.device().screenHeight);
    const int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) {
      // 0.15 screen heights a second, 0.3 screen heights from end to end.
      const float phaseOf = std::fmod(static_cast<float>(i) / 60.f * 0.15f / 0.3f, 2.f);
      const float y = h * (centre + 0.3f * (phaseOf < 1 ? phaseOf : 2 - phaseOf) - 0.15f);
      finger.MoveTo({w * across, y});
      finger.Apply(engine_.input());
      engine_.Frame(1.f / 60);
      Check(phase);
    }
  }

  ScriptedInput finger;
  Engine& engine() { return engine_; }
  std::vector<std::string> overlaps;
  // When set, only the texts under this path are checked (a sheet over the page: the page's texts
  // lie under it by design).
  std::string only;

  // The visible texts under `prefix` whose ink leaves the rect `cardPath` draws, with a pixel of slack.
  std::vector<std::string> InkOutside(const std::string& prefix, const std::string& cardPath) {
    std::vector<std::string> out;
    Box card{};
    if (!DrawnBox(cardPath, card)) return {cardPath + " is not drawn"};
    items_.clear();
    engine_.System<UiSystem>().BuildDrawList(items_);
    Box b;
    for (const UiDrawItem& it : items_) {
      if (it.kind != UiDrawKind::Text || it.color.a <= kVisible || !InkBox(it, b)) continue;
      const std::string path = it.text->object().Path();
      if (path.rfind(prefix, 0) != 0) continue;
      if (b.x0 + 1 < card.x0 || b.x1 > card.x1 + 1 || b.y0 + 1 < card.y0 || b.y1 > card.y1 + 1)
        out.push_back(path + " \"" + std::string(it.string) + "\"");
    }
    return out;
  }

  // The screen box of what `path` draws: a text's ink, or an image's rect; false when not drawn.
  bool DrawnBox(const std::string& path, Box& out) {
    items_.clear();
    engine_.System<UiSystem>().BuildDrawList(items_);
    for (const UiDrawItem& it : items_) {
      if (!it.graphic || it.graphic->object().Path() != path) continue;
      if (it.kind == UiDrawKind::Text) return InkBox(it, out);
      out = {it.corners[0].x, it.corners[0].y, it.corners[0].x, it.corners[0].y, &it};
      for (const Vec2& q : it.corners) {
        out.x0 = std::min(out.x0, q.x), out.x1 = std::max(out.x1, q.x);
        out.y0 = std::min(out.y0, q.y), out.y1 = std::max(out.y1, q.y);
      }
      return true;
    }
    return false;
  }

 private:
  static EngineServices Services() {
    EngineServices s;
    const char* assets = std::getenv("LULL_ASSETS_DIR");
    s.assetsRoot = assets ? assets : "assets";
    return s;
  }

  void Check(const char* phase) {
    items_.clear();
    engine_.System<UiSystem>().BuildDrawList(items_);
    boxes_.clear();
    Box b;
    for (const UiDrawItem& it : items_)
      if (it.kind == UiDrawKind::Text && it.color.a > kVisible && InkBox(it, b) &&
          (only.empty() || it.text->object().Path().rfind(only, 0) == 0))
        boxes_.push_back(b);
    for (size_t i = 0; i < boxes_.size(); ++i)
      for (size_t j = i + 1; j < boxes_.size(); ++j) {
        const Box &a = boxes_[i], &c = boxes_[j];
        // A pixel of slack: neighbouring lines may touch.
        if (a.x0 + 1 >= c.x1 || c.x0 + 1 >= a.x1 || a.y0 + 1 >= c.y1 || c.y0 + 1 >= a.y1) continue;
        std::string pair = a.item->text->object().Path() + " \"" + std::string(a.item->string) + "\" over " +
                           c.item->text->object().Path() + " \"" + std::string(c.item->string) + "\"";
        if (std::find(seen_.begin(), seen_.end(), pair) != seen_.end()) continue;
        seen_.push_back(pair);
        char at[64];
        std::snprintf(at, sizeof at, " (%s, session %.2f s)", phase, static_cast<double>(engine_.time().time()));
        overlaps.push_back(pair + at);
      }
  }

  Engine engine_;
  std::vector<UiDrawItem> items_;
  std::vector<Box> boxes_;
  std::vector<std::string> seen_;
};

TEST(TextOverlap, OneMessageAtATimeInTheFirstSecondsOfASessionAndOverThePause) {
  const auto& languages = testing::kShippedLanguages;
  struct Shape {
    const char* name;
    int width, height;
  };
  const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:21", 1080, 2520}};
  for (const Shape& shape : shapes)
    for (SystemLanguage language : languages) {
      SCOPED_TRACE(std::string(ToString(language)) + " on " + shape.name);
      Session s(shape.width, shape.height, language);
      s.Run(1.5f, "menu");
      const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
      s.finger.Press({w * 0.5f, h * (kStrokeCentre - 0.15f)});
      s.Strokes(25, "session");
      s.finger.SetFingers(2, shape.width, shape.height);
      s.Run(3, "paused");
      s.finger.SetFingers(1, shape.width, shape.height);
      s.Strokes(2, "resumed");
      for (const std::string& o : s.overlaps) ADD_FAILURE() << o;
    }
}

// The pause overlay comes while the length's hint or a guided instruction is on screen (with
// two fingers and with the Space key of a desktop), and the instruction gives way: nothing it
// says lies under the overlay's texts, neither while the overlay fades in nor as it goes.
TEST(TextOverlap, ThePauseOverlayNeverLiesOverAnotherText) {
  struct Shape {
    const char* name;
    int width, height;
  };
  const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:21", 1080, 2520}};
  for (const Shape& shape : shapes)
    for (SystemLanguage language : testing::kShippedLanguages)
      for (bool key : {false, true}) {
        SCOPED_TRACE(std::string(ToString(language)) + " on " + shape.name + (key ? ", Space" : ", two fingers"));
        Session s(shape.width, shape.height, language);
        s.Run(1.5f, "menu");
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        s.finger.Press({w * 0.5f, h * (kStrokeCentre - 0.15f)});
        // Paused while the length's hint shows with the field high on the screen, then in the middle
        // of the first instructions, the last strokes down one side, where the field and the text
        // above it follow the finger.
        struct Pause {
          float after;           // seconds of strokes before it
          float across, centre;  // where the strokes run: fraction of the width, height from the bottom
        };
        for (const Pause p : {Pause{3, 0.5f, 0.8f}, Pause{6, 0.5f, kStrokeCentre}, Pause{4, 0.3f, kStrokeCentre}}) {
          s.Strokes(p.after, "session", p.across, p.centre);
          if (key) s.finger.SetKey(Key::Space, true);
          else
            s.finger.SetFingers(2, shape.width, shape.height);
          s.Run(1.5f, "paused");
          if (key) s.finger.SetKey(Key::Space, false);
          else
            s.finger.SetFingers(1, shape.width, shape.height);
          s.Strokes(1.5f, "resumed", p.across, p.centre);
        }
        for (const std::string& o : s.overlaps) ADD_FAILURE() << o;
      }
}

// The "More settings" sheet and the reminder's page over it: in every language, on phones and in a
// landscape window, no two of their texts meet and each stays inside its card.
TEST(TextOverlap, TheMoreSettingsSheetAndItsPageKeepTheirWordsApartAndInside) {
  const std::string list = "Canvas/More Settings/Sheet/Cards/List";
  const std::string page = "Canvas/More Settings/Sheet/Cards/Reminder Sheet";
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:21", 1080, 2520}, Shape{"16:9", 1280, 720}})
    for (SystemLanguage language : testing::kShippedLanguages) {
      SCOPED_TRACE(std::string(ToString(language)) + " on " + shape.name);
      Session s(shape.width, shape.height, language);
      s.Run(1.5f, "menu");
      SceneObject* holder = s.engine().scene()->Find("Canvas/More Settings");
      ASSERT_NE(holder, nullptr);
      holder->GetComponent<MoreSettings>()->Open();
      s.only = list;
      s.Run(0.3f, "sheet");
      for (const std::string& o : s.InkOutside(list, list)) ADD_FAILURE() << o << " leaves the sheet's card";
      SceneObject* row = s.engine().scene()->Find(list + "/Reminder");
      ASSERT_NE(row, nullptr);
      row->GetComponent<ReminderSettings>()->OnOpenSheet();
      s.only = page;
      s.Run(0.3f, "reminder page");
      for (const std::string& o : s.InkOutside(page, page)) ADD_FAILURE() << o << " leaves the reminder's page";
      for (const std::string& o : s.overlaps) ADD_FAILURE() << o;
    }
}

TEST(TextOverlap, TheStatisticsCaptionStaysClearOfTheArrow) {
  // The caption above the arrow that leads to the statistics page: its ink keeps a gap from the
  // chevron's tip (CJK glyphs stand taller than Latin ones at one size).
  constexpr float kGapPixels = 4;
  const std::string caption = "Canvas/Scroll View/Content/Menu Page/Intro Group/Stats Caption";
  const std::string arrow = "Canvas/Scroll View/Content/Menu Page/Intro Group/Arrow";
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:21", 1080, 2520}, Shape{"4:3", 1536, 2048}})
    for (SystemLanguage language : testing::kShippedLanguages) {
      SCOPED_TRACE(std::string(ToString(language)) + " on " + shape.name);
      Session s(shape.width, shape.height, language);
      s.Run(1.5f, "menu");
      Box text{}, chevron{};
      ASSERT_TRUE(s.DrawnBox(caption, text));
      ASSERT_TRUE(s.DrawnBox(arrow, chevron));
      // Screen y grows upward: the caption's bottom edge lies above the arrow's top.
      EXPECT_GE(text.y0 - chevron.y1, kGapPixels)
          << "caption ink " << text.y0 << ".." << text.y1 << ", arrow " << chevron.y0 << ".." << chevron.y1;
    }
}

}  // namespace
}  // namespace lull
