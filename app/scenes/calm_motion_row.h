// The "Reduce motion" row of the "More settings" sheet: its caption on the left and a switch on
// the right, bound to the screen flow's calm motion (MotionSwitch).
// Surface: CalmMotionRow::kHeight; BuildCalmMotionRow(builder, row, more, parts).
#pragma once

namespace lull {

class MoreSettings;
class SceneObject;
class UiBuilder;
struct MoreSettingsParts;

struct CalmMotionRow {
  static constexpr float kHeight = 66;  // canvas units: 9 mm on a phone held upright
};

void BuildCalmMotionRow(UiBuilder& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts& parts);

}  // namespace lull
