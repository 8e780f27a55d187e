// The weekly goal's part of the statistics page, built into the page's column under the diary: the
// caption and the goal ("Off", "60 minutes") over the slider that sets it, and while a goal is set
// the week so far in words over a quiet bar, with the one-time acknowledgement under it.
// A WeeklyGoal on the panel keeps the setting and fills the texts.
// Surface: BuildWeeklyGoalPanel.
#pragma once

namespace lull {

class SceneObject;
class UiBuilder;
class WeeklyGoal;

// Appends the panel to `column` (an object with a VerticalLayoutGroup) and returns its component.
WeeklyGoal& BuildWeeklyGoalPanel(UiBuilder& b, SceneObject& column);

}  // namespace lull
