/*
 * Builds the readout as two nested objects: the outer one carries the group and its toggle, the
 * inner one the text and the meter that is returned. The group starts at alpha 0, and showFps is
 * copied into the toggle once, while building.
 */
#include "app/scenes/frame_rate_readout.h"

#include "app/scenes/app_options.h"
#include "app/scenes/developer_readouts.h"
#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "core/fps_counter.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace {
constexpr Vec2 kSize{200, 28};  // canvas units: "1234.56 FPS" at the size below
// Negative y moves down, since the position counts from the top edge.
constexpr Vec2 kInset{8, -6};   // from the top-left corner
constexpr int kFontSize = 18;
constexpr float kShownAlpha = 0.6f;  // quiet enough to leave the scene in front
}  // namespace

FPSCounter& AddFrameRateReadout(UiBuilder& ui, SceneObject& canvas) {
  SceneObject& readouts = ui.Node("Readouts", canvas);
  RectTransform& rt = UiBuilder::Rt(readouts);
  // Anchors and pivot share the top-left corner, so kSize is the whole size and kInset the
  // corner's offset.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
  rt.sizeDelta = kSize;
  rt.SetAnchoredPosition(kInset);
  auto& group = readouts.AddComponent<CanvasGroup>();
  group.alpha = 0;
  // Keeps the readout from taking presses meant for what lies beneath it.
  group.blocksRaycasts = false;
  auto& toggle = readouts.AddComponent<DeveloperReadouts>();
  toggle.group = &group;
  toggle.shownAlpha = kShownAlpha;
  toggle.show = canvas.engine().System<AppOptions>().showFps;

  SceneObject& fps = ui.Node("FPS", readouts);
  UiBuilder::Fill(fps);
  ui.AddText(fps, kFontSize, palette::kMoon, TextAnchor::MiddleLeft).SetWrapping(false);
  return fps.AddComponent<FPSCounter>();
}

}  // namespace lull
