#include "app/scenes/weekly_goal_panel.h"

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
constexpr float kRowHeight = 38, kSliderHeight = 36, kBarHeight = 6, kSpaceBelow = 22;

void FixedHeight(SceneObject& o, float h) { o.AddComponent<LayoutElement>().preferredHeight = h; }

}  // namespace

WeeklyGoal& BuildWeeklyGoalPanel(B& b, SceneObject& column) {
  SceneObject& panel = b.Node("Weekly Goal", column);
  auto& col = panel.AddComponent<VerticalLayoutGroup>();
  col.spacing = 2;
  col.childAlignment = TextAnchor::UpperCenter;
  col.childForceExpandHeight = false;
  auto& goal = panel.AddComponent<WeeklyGoal>();
  // The caption and the goal on one line, the slider under them.
  SceneObject& row = b.Node("Goal Row", panel);
  FixedHeight(row, kRowHeight);
  SceneObject& caption = b.Node("Caption", row);
  B::Rt(caption).Stretch({8, 0}, {-8, 0});
  b.Localize(b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, false), ids::kGoal);
  SceneObject& value = b.Node("Value", row);
  B::Rt(value).Stretch({8, 0}, {-8, 0});
  Text& valueText = b.AddText(value, pal::kTypeRow, pal::kPeach, TextAnchor::MiddleRight, false);
  valueText.SetWrapping(false);
  valueText.SetText("");
  goal.goalValue = &valueText;

  SceneObject* fill = nullptr;
  Slider& slider = b.MakeSlider("Goal Slider", panel, 0, kSliderHeight, 0, 0, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  FixedHeight(slider.object(), kSliderHeight);
  slider.minValue = 0;
  slider.maxValue = static_cast<float>(WeeklyGoal::kMaxMinutes / WeeklyGoal::kStepMinutes);
  slider.wholeNumbers = true;
  goal.goalSlider = &slider;
  WeeklyGoal* g = &goal;
  slider.onValueChanged.AddListener([g](float step) { g->OnGoalChange(step); });

  SceneObject& progress = b.Node("Progress", panel);
  auto& pcol = progress.AddComponent<VerticalLayoutGroup>();
  pcol.spacing = 8;
  pcol.childAlignment = TextAnchor::UpperCenter;
  pcol.childForceExpandHeight = false;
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
  frt.SetOffsets({0, 0}, {0, 0});
  Image& fillImg = B::AddImage(barFill, ImageShape::RoundedRect,
                               Color{pal::kLavender.r, pal::kLavender.g, pal::kLavender.b, 0.7f}, false);
  fillImg.cornerRadius = kBarHeight / 2;
  goal.barFill = &frt;

  SceneObject& ack = b.Node("Reached", progress);
  Text& ackText = b.AddText(ack, pal::kTypeSmall, pal::kPeach, TextAnchor::MiddleCenter, false);
  ackText.SetText("");
  ack.SetActive(false);
  goal.acknowledgement = &ackText;
  // Room before the page's next button, so the bar reads as the end of the goal, not its top edge.
  FixedHeight(b.Node("Space", panel), kSpaceBelow);
  return goal;
}

}  // namespace lull
