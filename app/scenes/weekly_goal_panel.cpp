/*
 * Builds the weekly goal's display and its setting row around one WeeklyGoal component.
 * BuildWeeklyGoalPanel creates the component and gives it the progress text, bar fill and
 * acknowledgement. BuildWeeklyGoalRow creates no component of that type: it takes the existing one
 * from the parts, adds the value text and slider to it and routes slider changes back. The panel
 * therefore has to be built before the row can be filled.
 */
#include "app/scenes/weekly_goal_panel.h"

#include "app/scenes/more_settings_ui.h"
#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "ui/hide_if_negative_size.h"
#include "ui/weekly_goal.h"

namespace lull {

namespace {

namespace pal = palette;
using B = UiBuilder;

// Canvas units.
constexpr float kBarHeight = 6, kSpaceBelow = 22;

// Adds a new LayoutElement on each call, so it is meant for objects that do not have one yet.
void FixedHeight(SceneObject& o, float h) { o.AddComponent<LayoutElement>().preferredHeight = h; }

}  // namespace

WeeklyGoal& BuildWeeklyGoalPanel(B& b, SceneObject& column) {
  auto& goal = column.AddComponent<WeeklyGoal>();
  SceneObject& progress = b.Node("Weekly Goal", column);
  auto& pcol = progress.AddComponent<VerticalLayoutGroup>();
  pcol.spacing = 8;
  pcol.childAlignment = TextAnchor::UpperCenter;
  pcol.childForceExpandHeight = false;
  // The component sits on the column, not on this object, so hiding the panel does not deactivate
  // the component that has to show it again.
  goal.progress = &progress;
  SceneObject& words = b.Node("Week", progress);
  Text& wordsText = b.AddText(words, pal::kTypeSmall, pal::kMist, TextAnchor::MiddleCenter, false);
  wordsText.SetText("");
  goal.progressText = &wordsText;

  // A hairline track and a soft fill: the week's share, nothing that asks for attention.
  SceneObject& track = b.Node("Bar", progress);
  FixedHeight(track, kBarHeight);
  Image& trackImg =
      B::AddImage(track, ImageShape::RoundedRect, Color{pal::kLine.r, pal::kLine.g, pal::kLine.b, 0.35f}, false);
  trackImg.cornerRadius = kBarHeight / 2;
  SceneObject& barFill = b.Node("Fill", track);
  RectTransform& frt = B::Rt(barFill);
  frt.anchorMin = {0, 0};
  frt.anchorMax = {0, 1};
  // With zero offsets the fill's width follows its anchors alone. Both x anchors start at 0, an
  // empty bar; an anchorMax.x of 0.5 would cover half the track.
  frt.SetOffsets({0, 0}, {0, 0});
  Image& fillImg = B::AddImage(barFill, ImageShape::RoundedRect,
                               Color{pal::kLavender.r, pal::kLavender.g, pal::kLavender.b, 0.7f}, false);
  fillImg.cornerRadius = kBarHeight / 2;
  goal.barFill = &frt;

  SceneObject& ack = b.Node("Reached", progress);
  Text& ackText = b.AddText(ack, pal::kTypeSmall, pal::kPeach, TextAnchor::MiddleCenter, false);
  ackText.SetText("");
  // Hidden from the start, so the acknowledgement appears only when something activates its
  // object.
  ack.SetActive(false);
  goal.acknowledgement = &ackText;
  // Room before the page's next button, so the bar reads as the end of the goal, not its top edge.
  FixedHeight(b.Node("Space", progress), kSpaceBelow);
  return goal;
}

void BuildWeeklyGoalRow(B& b, SceneObject& row, MoreSettings&, const MoreSettingsParts& parts) {
  WeeklyGoal* g = parts.weeklyGoal;
  // Without a goal component there is nothing to bind to, and the band stays empty.
  if (!g) return;
  // The caption and the goal on one line, the slider under them, as the settings card's rows are.
  SceneObject& line = b.Node("Goal Row", row);
  B::TopBand(line, 0, WeeklyGoalRow::kCaptionHeight);
  SceneObject& caption = b.Node("Caption", line);
  B::Fill(caption);
  Text& captionText = b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, false);
  b.Localize(captionText, ids::kGoal);
  SceneObject& value = b.Node("Value", line);
  // The value fills the same line as the caption; they stay apart only because one is aligned
  // right and the other left.
  B::Fill(value);
  Text& valueText = b.AddText(value, pal::kTypeRow, pal::kPeach, TextAnchor::MiddleRight, false);
  valueText.SetWrapping(false);
  valueText.SetText("");
  g->goalValue = &valueText;

  SceneObject* fill = nullptr;
  // The slider's band starts where the caption's ends, at -36, and is 44 high, so it ends at -80,
  // the row's kHeight.
  Slider& slider =
      b.MakeSlider("Goal Slider", row, -WeeklyGoalRow::kCaptionHeight, WeeklyGoalRow::kSliderHeight, 0, 0, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  slider.caption = &captionText;
  slider.valueCaption = &valueText;
  B::PadHit(slider.object(), 0, 21);  // into its caption: 9 mm on a phone held upright
  slider.minValue = 0;
  // The slider counts steps, not minutes. A limit of 300 minutes in steps of 30 would give
  // positions 0 to 10. The division is done in integers, so a limit that is not a multiple of the
  // step would lose its remainder.
  slider.maxValue = static_cast<float>(WeeklyGoal::kMaxMinutes / WeeklyGoal::kStepMinutes);
  slider.wholeNumbers = true;
  g->goalSlider = &slider;
  // Bound after the range is set, so building the slider cannot change the goal. The callback
  // receives a step number and holds the component by pointer.
  slider.onValueChanged.AddListener([g](float step) { g->OnGoalChange(step); });
}

}  // namespace lull
