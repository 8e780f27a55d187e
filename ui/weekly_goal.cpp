/*
 * Shows the diary time of the current week against a goal in minutes kept in the settings store.
 * Activation, a changed goal and the localization manager's load event mark the view dirty.
 * OnLateFrame tests that mark together with the diary version and the local week, and calls
 * Rebuild when one of them calls for it. Rebuild reads the goal back from the store, sums the week
 * and refreshes the texts, the bar and the acknowledgement.
 */
#include "ui/weekly_goal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "localization/counted_text.h"
#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/services/diary_week.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

std::string_view Localized(Engine& engine, std::string_view id) {
  LocalizationManager* loc = LocalizationManager::Of(engine);
  return loc ? std::string_view(loc->GetString(id)) : id;
}

// Rounds to the nearest step before clamping: 14 gives 10 and 15 gives 20. A 3 rounds to 0 and is
// then lifted to 10, so only zero or negative input means off.
int ClampGoal(int minutes) {
  if (minutes <= 0) return 0;
  const int stepped = (minutes + WeeklyGoal::kStepMinutes / 2) / WeeklyGoal::kStepMinutes * WeeklyGoal::kStepMinutes;
  return std::clamp(stepped, WeeklyGoal::kMinMinutes, WeeklyGoal::kMaxMinutes);
}

void AppendInt(std::string& out, long v) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%ld", v);
  if (n > 0) out.append(buf, static_cast<size_t>(n));
}

// `pattern` with "{done}" and "{goal}" replaced.
void FillWeek(std::string_view pattern, std::string_view done, std::string_view goal, std::string& out) {
  out.clear();
  // One pass over the pattern: inserted text is not scanned again, and other braces are copied as
  // they stand.
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.substr(i, 6) == "{done}") {
      out += done;
      i += 6;
    } else if (pattern.substr(i, 6) == "{goal}") {
      out += goal;
      i += 6;
    } else {
      out += pattern[i++];
    }
  }
}

}  // namespace

WeeklyGoal::WeeklyGoal() : alive_(std::make_shared<WeeklyGoal*>(this)) {}

// The load listener holds only a weak pointer to this slot, so a late event finds it expired or
// null and does nothing.
WeeklyGoal::~WeeklyGoal() { *alive_ = nullptr; }

void WeeklyGoal::OnActivate() {
  goal_ = ClampGoal(engine().settings().GetInt(keyGoal, 0));
  if (goalSlider) goalSlider->SetValueWithoutNotify(static_cast<float>(goal_ / kStepMinutes));
  dirty_ = true;
  // Remembering the manager keeps a second activation from adding a second listener to it.
  if (LocalizationManager* loc = LocalizationManager::Of(engine()); loc && loc != subscribedTo_) {
    subscribedTo_ = loc;
    std::weak_ptr<WeeklyGoal*> alive = alive_;
    loc->onLoadComplete.AddListener([alive] {
      if (auto self = alive.lock(); self && *self) (*self)->dirty_ = true;
    });
  }
}

// Rounding rather than truncating makes a slider value of 5.9999 count as step 6, or 60 minutes.
void WeeklyGoal::OnGoalChange(float step) { SetGoalMinutes(static_cast<int>(std::lround(step)) * kStepMinutes); }

void WeeklyGoal::SetGoalMinutes(int minutes) {
  const int g = ClampGoal(minutes);
  if (g == goal_) return;
  goal_ = g;
  SettingsStore& store = engine().settings();
  // Off is stored as a missing key, which the reads with default 0 turn back into off.
  if (g == 0) store.DeleteKey(keyGoal);
  else
    store.SetInt(keyGoal, g);
  if (goalSlider) goalSlider->SetValueWithoutNotify(static_cast<float>(g / kStepMinutes));
  dirty_ = true;
}

void WeeklyGoal::OnLateFrame() {
  Engine& e = engine();
  // The week test catches the change to a new Monday even when no diary entry was added.
  if (!dirty_ && seenVersion_ == e.settings().diaryVersion() && week_ == WeekStartDay(e.time().utcNow(), e.time()))
    return;
  dirty_ = false;
  seenVersion_ = e.settings().diaryVersion();
  Rebuild();
}

void WeeklyGoal::Rebuild() {
  Engine& e = engine();
  const DiaryWeek week = SummarizeWeek(e.settings().diary(), e.time().utcNow(), e.time());
  // This day must agree with WeekStartDay in OnLateFrame, or the view would be rebuilt every
  // frame.
  week_ = week.firstDay;
  weekSeconds_ = week.seconds;
  // The store is the truth: clearing all data switches the goal off.
  SettingsStore& store = e.settings();
  goal_ = ClampGoal(store.GetInt(keyGoal, 0));
  if (goalSlider) goalSlider->SetValueWithoutNotify(static_cast<float>(goal_ / kStepMinutes));

  if (goalValue) {
    if (goal_ == 0) {
      goalValue->SetText(Localized(e, "id_goal_off"));
    } else if (LocalizationManager* loc = LocalizationManager::Of(e)) {
      // The same counted words as the pause length on the menu ("120 minutes", "120分").
      CountedText(*loc, "id_minutes_count", goal_, scratch_);
      goalValue->SetText(scratch_);
    }
  }
  if (progress) progress->SetActive(goal_ > 0);
  // Leaving here also keeps a zero goal out of the division for the bar.
  if (goal_ == 0) return;

  if (progressText) {
    // Whole minutes done, never rounded up: "60 of 60" only once the goal is reached.
    part_.clear();
    AppendInt(part_, static_cast<long>(std::floor(week.seconds / 60)));
    // Both numbers share one buffer: 24 and 60 become "2460", split at length 2. The views are
    // taken after the second append, which may move the buffer.
    const size_t doneLength = part_.size();
    AppendInt(part_, goal_);
    const std::string_view both(part_);
    FillWeek(Localized(e, "id_goal_week"), both.substr(0, doneLength), both.substr(doneLength), scratch_);
    progressText->SetText(scratch_);
  }
  if (barFill) barFill->anchorMax.x = std::clamp(week.seconds / (static_cast<float>(goal_) * 60), 0.f, 1.f);

  // Acknowledged once: the first time this week is seen reached, stored so a later run (or a
  // later session the same week) says nothing more; this run goes on saying it.
  if (reached() && acknowledgingWeek_ != week_ && store.GetInt(keyAcknowledged, INT32_MIN) != week_) {
    store.SetInt(keyAcknowledged, static_cast<int>(week_));
    acknowledgingWeek_ = week_;
  }
  if (acknowledgement) {
    // Raising the goal above the time done hides the message again, and so does a new week.
    const bool say = acknowledgingWeek_ == week_ && reached();
    acknowledgement->object().SetActive(say);
    if (say) acknowledgement->SetText(Localized(e, "id_goal_reached"));
  }
}

void WeeklyGoal::Inspect(Inspector& in) {
  in.Property("goalMinutes", goalMinutes());
  in.Property("weekMinutes", weekMinutes());
  in.Property("reached", reached());
  in.Property("progressText", progressText ? progressText->text() : std::string());
  in.Property("acknowledged",
              acknowledgement && acknowledgement->object().activeSelf() ? acknowledgement->text() : std::string());
  in.Handler("SetGoalMinutes", [this](const nlohmann::json& a) { SetGoalMinutes(a.at(0).get<int>()); });
  in.Handler("OnGoalChange", [this](const nlohmann::json& a) { OnGoalChange(a.at(0).get<float>()); });
}

}  // namespace lull
