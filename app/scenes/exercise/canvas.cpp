// The canvas and what lies on it, bottom to top: the touch sensor's full-screen object, the blob
// view, the instruction and the hint, the scroll view with the menu and statistics pages, then the
// guide, the pause overlay and the frame-rate readout.
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/exercise/menu_page_layout.h"
#include "app/scenes/frame_rate_readout.h"
#include "app/scenes/more_settings_ui.h"
#include "app/scenes/minimum_height.h"
#include "app/scenes/readable_column.h"
#include "localization/set_height.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/ui_flow.h"

namespace lull::exercise {

namespace {

// Height of the scroll content before the first language load measures the statistics page.
constexpr float kInitialContentHeight = Canvas::kReferenceHeight + 1560;

}  // namespace

// A localized text in a band of its parent, inset by the column margins.
Text& ColumnText(B& b, const char* name, SceneObject& parent, const char* key, float top, float height, int size,
                 Color color, TextAnchor align, bool raycast, float inset) {
  Text& t = b.Localized(name, parent, key, top, height, size, color, align, raycast);
  B::TopBand(t.object(), top, height, inset, inset);
  return t;
}

SceneObject& BuildCanvas(Scene& scene, B& b, Refs& r) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();

  // The sensor's object comes before the flow's (the hint), so that the sensor registers first and
  // the menu's activation hands it the stored difficulty before the first frame, whatever becomes
  // of the language load.
  SceneObject& sensor = b.Node("Touch Sensor", canvas);
  B::Fill(sensor);

  // The blob field, under everything; it never catches the pointer.
  SceneObject& view = b.Node("Blob View", canvas);
  B::Fill(view);
  r.blobView = &view.AddComponent<RawImage>();
  r.blobView->raycastTarget = false;

  SceneObject& instr = b.Node("Instruction", canvas);
  // Narrower than the narrowest screen: a text floating over the guide dot at the ends of its
  // figure-eight leaves the screen as little as possible.
  B::Centered(instr, {0, 290}, {360, 180});
  r.instruction = &b.AddText(instr, pal::kTypeGuide, pal::kMoon, TextAnchor::MiddleCenter);
  r.instruction->SetText("");

  SceneObject& hint = b.Node("Hint", canvas);
  B::TopBand(hint, -96, 110, pal::kMargin, pal::kMargin);
  r.hint = &b.AddText(hint, pal::kTypeHeading - 4, pal::kMoon, TextAnchor::MiddleCenter);
  r.hint->SetText("");

  SceneObject& scrollObj = b.Node("Scroll View", canvas);
  B::Fill(scrollObj);
  r.scroll = &scrollObj.AddComponent<ScrollRect>();
  r.scroll->vertical = true;
  r.scroll->horizontal = false;
  SceneObject& content = b.Node("Content", scrollObj);
  r.content = &B::TopBand(content, 0, kInitialContentHeight);
  r.scroll->content = r.content;
  // Both pages keep to a readable column on a wide window; the scroll view still takes drags
  // across the whole screen.
  content.AddComponent<ReadableColumn>();
  BuildMenuPage(b, content, r);
  BuildStatsPage(b, content, r);
  auto& height = content.AddComponent<SetHeight>();
  height.lastChild = &B::Rt(*r.lastStatsChild);
  height.spaceAfter = 110;
  // The statistics page rests with the content moved up by the arrow's distance from its top.
  content.AddComponent<MinimumHeight>().minHeight = Canvas::kReferenceHeight - UIFlow::kArrowRestY;

  // Over the pages: a sheet for the settings without room on the card, its cards where the card is.
  MoreSettingsParts parts;
  parts.weeklyGoal = r.weeklyGoal;
  r.moreSettings = &BuildMoreSettingsSheet(b, canvas, TopOf(kMenuColumn, kSettings), parts);
  BuildGuide(b, canvas, r);
  BuildPauseOverlay(b, canvas, r);
  AddFrameRateReadout(b, canvas);
  return sensor;
}

}  // namespace lull::exercise
