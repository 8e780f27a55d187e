// The weekly goal on the statistics page: a number of minutes per week the user may set (off by
// default, 10 to 300 in steps of 10), and, while one is set, the week so far against it in words
// and a quiet bar ("24 of 60 minutes this week"). The week is the user's local Monday to Sunday.
// Reaching the goal is acknowledged once per week, the first time it is seen reached (shown for the
// rest of that run); a week that falls short is never mentioned, and nothing counts weeks in a row.
//
// Stored: "weeklyGoal" (int minutes, 0 = off), "weeklyGoalAcknowledged" (int, the local day number
// of the Monday of the last week whose goal was acknowledged).
//
// Public surface: fields goalSlider, goalValue, progress, progressText, barFill, acknowledgement;
// OnGoalChange(step), SetGoalMinutes(minutes); properties goalMinutes, weekMinutes, reached;
// kMinMinutes, kMaxMinutes, kStepMinutes, keyGoal, keyAcknowledged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace lull {

class RectTransform;
class SceneObject;
class Slider;
class Text;

class WeeklyGoal : public Component {
  LULL_COMPONENT(WeeklyGoal)
 public:
  static constexpr int kMinMinutes = 10, kMaxMinutes = 300, kStepMinutes = 10;
  static constexpr const char* keyGoal = "weeklyGoal";
  static constexpr const char* keyAcknowledged = "weeklyGoalAcknowledged";

  Slider* goalSlider = nullptr;      // not owned; steps 0 (off) .. kMaxMinutes / kStepMinutes
  Text* goalValue = nullptr;         // not owned; "Off" or "60 minutes"
  SceneObject* progress = nullptr;   // not owned; the words and the bar, shown while a goal is set
  Text* progressText = nullptr;      // not owned; "24 of 60 minutes this week"
  RectTransform* barFill = nullptr;  // not owned; its right anchor follows the week's share
  Text* acknowledgement = nullptr;   // not owned; said once when the week's goal is reached

  // Bound to the slider: `step` × kStepMinutes minutes, 0 switches the goal off.
  void OnGoalChange(float step);
  // Code and scenarios: minutes, 0 off; others are clamped to the range and rounded to a step.
  void SetGoalMinutes(int minutes);

  int goalMinutes() const { return goal_; }
  float weekMinutes() const { return weekSeconds_ / 60; }
  bool reached() const { return goal_ > 0 && weekSeconds_ >= static_cast<float>(goal_) * 60; }

  WeeklyGoal();
  ~WeeklyGoal() override;
  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void Rebuild();

  int goal_ = 0;
  float weekSeconds_ = 0;
  int64_t week_ = INT64_MIN;               // the Monday of the week shown
  int64_t acknowledgingWeek_ = INT64_MIN;  // the week whose acknowledgement this run shows
  uint64_t seenVersion_ = ~uint64_t{0};
  bool dirty_ = true;
  std::string scratch_, part_;
  std::shared_ptr<WeeklyGoal*> alive_;
  const void* subscribedTo_ = nullptr;
};

}  // namespace lull
