// The diary's part of the statistics page, built into the page's column: a heading, the 14-day bar
// picture with its day names and the fortnight's minutes, the five latest sessions, the kind line
// shown instead while nothing is stored, and the export button with its answer. A DiaryView on the
// panel fills it from the settings store.
// Surface: BuildDiaryPanel.
#pragma once

namespace lull {

class DiaryView;
class SceneObject;
class UiBuilder;

// Appends the panel to `column` (an object with a VerticalLayoutGroup) and returns its view.
DiaryView& BuildDiaryPanel(UiBuilder& b, SceneObject& column);

}  // namespace lull
