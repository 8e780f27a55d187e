/*
 * Fills one settings row with a localized caption and a toggle, then adds the MotionSwitch that
 * works with that toggle.
 */
#include "app/scenes/calm_motion_row.h"

#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/motion_switch.h"

namespace lull {

namespace pal = palette;
using B = UiBuilder;

namespace {

constexpr float kSwitchWidth = 88;  // MakeToggle's track and its margin, canvas units

}  // namespace

void BuildCalmMotionRow(B& b, SceneObject& row, MoreSettings&, const MoreSettingsParts&) {
  SceneObject& captionObj = b.Node("Caption", row);
  B::Fill(captionObj);
  // Ends the caption 88 + 12 = 100 units short of the row's right edge, so long translations stay
  // clear of the switch.
  B::Rt(captionObj).SetOffsets({0, 0}, {-(kSwitchWidth + 12), 0});
  Text& caption = b.AddText(captionObj, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft);
  b.Localize(caption, ids::kReduceMotion);
  Toggle& toggle = b.MakeToggle("Reduce Motion Toggle", row, 0, CalmMotionRow::kHeight, -8);
  toggle.caption = &caption;
  // Runs after the toggle exists, since it widens that object's hit area.
  B::PadHit(toggle.object(), 0, 0, 8);
  row.AddComponent<MotionSwitch>().toggle = &toggle;
}

}  // namespace lull
