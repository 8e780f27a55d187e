// The weekly goal's two places. On the statistics page, under the diary: while a goal is set, the
// week so far in words over a quiet bar, with the one-time acknowledgement under it (nothing while
// none is set). On the "More settings" sheet: the caption and the goal ("Off", "60 minutes") over
// the slider that sets it. A WeeklyGoal on the statistics page keeps the setting and fills both.
// Surface: BuildWeeklyGoalPanel, BuildWeeklyGoalRow, WeeklyGoalRow::kHeight.
#pragma once

namespace lull {

class MoreSettings;
class SceneObject;
class UiBuilder;
class WeeklyGoal;
struct MoreSettingsParts;

struct WeeklyGoalRow {
  static constexpr float kCaptionHeight = 36, kSliderHeight = 44;  // canvas units
  static constexpr float kHeight = kCaptionHeight + kSliderHeight;
};

// Appends the panel to `column` (an always-active object with a VerticalLayoutGroup) and returns
// the component, which it adds to `column`: the panel itself is hidden while no goal is set.
WeeklyGoal& BuildWeeklyGoalPanel(UiBuilder& b, SceneObject& column);

// Fills the sheet's band `row` with the caption, the goal and the slider of `parts.weeklyGoal`.
void BuildWeeklyGoalRow(UiBuilder& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts& parts);

}  // namespace lull
