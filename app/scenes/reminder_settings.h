// The reminder's preferences on the "More settings" sheet: a row that says the reminder ("Off",
// "08:00 · Every day", "08:00 · Mo We Fr") and opens the reminder's page over the list, where the switch
// sets it, the time steps by a quarter of an hour, the weekday chips choose the days, and "Add to
// calendar" hands the user the same reminder as an iCalendar file. Setting, changing or removing
// the reminder goes to the device (a user timer on the desktop) first and is stored only when the
// device took it, so nothing half-done is kept; where the device cannot schedule one the sheet
// says so and offers the calendar file (in the browser, the calendar is the way).
//
// Stored: ReminderChoice's keys. Public surface: fields rowValue, sheet, switchRow, toggle,
// unavailableLine, timeText, dayChips, dayTexts, status; OnOpenSheet, OnCloseSheet, OnSwitch(on),
// OnTimeStep(minutes), OnDayToggle(weekday), OnAddToCalendar; properties choice, sheetOpen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/services/reminder_choice.h"

namespace lull {

class Image;
class SceneObject;
class Text;
class Toggle;

class ReminderSettings : public Component {
  LULL_COMPONENT(ReminderSettings)
 public:
  static constexpr int kTimeStepMinutes = 15;

  Text* rowValue = nullptr;                // not owned; the card row's value
  SceneObject* sheet = nullptr;            // not owned; the page shown over the sheet's list while open
  SceneObject* switchRow = nullptr;        // not owned; the switch and its caption, where reminders work
  Toggle* toggle = nullptr;                // not owned
  SceneObject* unavailableLine = nullptr;  // not owned; where the device cannot schedule one
  Text* timeText = nullptr;                // not owned; "08:00"
  std::vector<Image*> dayChips;            // not owned; 7, Monday first; full colour while chosen
  std::vector<Text*> dayTexts;             // not owned; 7, Monday first
  Text* status = nullptr;                  // not owned; what the last action did, when it needs saying

  void OnOpenSheet();
  void OnCloseSheet();
  // Bound to the switch: sets the reminder (on) or removes it (off).
  void OnSwitch(bool on);
  // Bound to the − and + buttons: moves the time by `minutes` around the clock.
  void OnTimeStep(int minutes);
  // Bound to the chips: `weekday` 0 Sunday .. 6 Saturday joins or leaves the days (the last one
  // stays).
  void OnDayToggle(int weekday);
  void OnAddToCalendar();

  const ReminderChoice& choice() const { return choice_; }
  bool sheetOpen() const;

  ~ReminderSettings() override { *alive_ = nullptr; }
  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  // Hands `next` to the device when it concerns it (on, or on → off) and stores it once taken.
  void Change(const ReminderChoice& next);
  void Refresh();
  void Say(const char* id);
  const std::string& Localized(const char* id) const;

  ReminderChoice choice_;
  bool dirty_ = true;
  // A new string table refreshes the texts; the listener checks the token, so it does nothing once
  // this component is gone.
  std::shared_ptr<ReminderSettings*> alive_ = std::make_shared<ReminderSettings*>(this);
  const void* subscribedTo_ = nullptr;
  std::string scratch_;
  mutable std::string fallback_;
};

}  // namespace lull
