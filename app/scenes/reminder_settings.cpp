/*
 * Keeps the reminder choice, the settings store, the device's reminder and the page's widgets in
 * step. The switch, time and day handlers edit a copy of choice_ and pass it to Change, which asks
 * the device first and only then keeps and stores the copy. Widgets that show the choice are not
 * touched there: dirty_ is set, and the next OnLateFrame redraws them from choice_ in Refresh. The
 * status line is the exception and is written at once. Widget pointers may be null, so each is
 * tested before use.
 */
#include "app/scenes/reminder_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/scenes/palette.h"
#include "app/string_ids.h"
#include "localization/localization_manager.h"
#include "localization/saved_answer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/services/diary_file.h"
#include "platform/services/diary_summary.h"
#include "platform/services/reminder_calendar.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace lull {

namespace {

// Indexed by weekday number with Sunday as 0, while chips run Monday first, so a chip index goes
// through WeekdayOfChip: chip 0 gives 1 (Monday), chip 6 gives 7 % 7 = 0 (Sunday).
constexpr const char* kWeekdayIds[7] = {ids::kWeekdaySun, ids::kWeekdayMon, ids::kWeekdayTue, ids::kWeekdayWed,
                                        ids::kWeekdayThu, ids::kWeekdayFri, ids::kWeekdaySat};

// Chip i (Monday first) is weekday (i + 1) % 7.
int WeekdayOfChip(size_t i) { return static_cast<int>((i + 1) % 7); }

}  // namespace

const std::string& ReminderSettings::Localized(const char* id) const {
  LocalizationManager* loc = LocalizationManager::Of(engine());
  if (loc) return loc->GetString(id);
  // With no localization manager the id itself serves as the text. It is kept in a member because
  // the function returns a reference, and the next such call overwrites it.
  fallback_ = id;
  return fallback_;
}

void ReminderSettings::OnActivate() {
  choice_ = LoadReminderChoice(engine().settings());
  if (sheet) sheet->SetActive(false);
  dirty_ = true;
  // Activation can happen more than once; remembering the manager keeps a second listener from
  // being added to the same one. With no manager yet, the next activation tries again.
  if (LocalizationManager* loc = LocalizationManager::Of(engine()); loc && loc != subscribedTo_) {
    subscribedTo_ = loc;
    std::weak_ptr<ReminderSettings*> alive = alive_;
    loc->onLoadComplete.AddListener([alive] {
      // Marks the texts stale and leaves the redraw to the next late frame.
      if (auto self = alive.lock(); self && *self) (*self)->dirty_ = true;
    });
  }
}

bool ReminderSettings::sheetOpen() const { return sheet && sheet->activeSelf(); }

void ReminderSettings::OnOpenSheet() {
  // Clears the answer to an action from an earlier visit to the page.
  if (status) status->SetText("");
  if (sheet) sheet->SetActive(true);
  dirty_ = true;
}

void ReminderSettings::OnCloseSheet() {
  if (sheet) sheet->SetActive(false);
}

// A null id clears the line. Refresh does not write the status, so a message stays in the language
// it was said in.
void ReminderSettings::Say(const char* id) {
  if (status) status->SetText(id ? std::string_view(Localized(id)) : std::string_view{});
}

void ReminderSettings::Change(const ReminderChoice& next) {
  DeviceServices& device = engine().deviceServices();
  // Off stays off: a new time or new days are only kept for the next time it is set (and for the
  // calendar file).
  if (next.on || choice_.on) {
    const DeviceServices::ReminderAnswer a = device.ApplyReminder(next);
    // On refusal choice_ and the stored settings keep their old values. The toggle has already
    // moved under the user's finger, so the redraw is what puts it back.
    if (!a.ok) {
      Say(a.unavailable ? ids::kReminderUnavailable : ids::kReminderFailed);
      dirty_ = true;  // the switch goes back to what is stored
      return;
    }
  }
  choice_ = next;
  StoreReminderChoice(engine().settings(), choice_);
  // Removes a failure message left by an earlier attempt.
  Say(nullptr);
  dirty_ = true;
}

void ReminderSettings::OnSwitch(bool on) {
  if (on == choice_.on) return;
  ReminderChoice next = choice_;
  next.on = on;
  Change(next);
}

void ReminderSettings::OnTimeStep(int minutes) {
  ReminderChoice next = choice_;
  // C++ % keeps the sign of the left operand, hence the added day: 00:00 minus 15 gives -15, then
  // 1425, which is 23:45. Forward, 23:45 plus 15 gives 1440, which wraps to 0.
  next.minuteOfDay = ((next.minuteOfDay + minutes) % (24 * 60) + 24 * 60) % (24 * 60);
  Change(next);
}

void ReminderSettings::OnDayToggle(int weekday) {
  // Checked before the shift: a negative shift count is undefined, and one above 6 would set a bit
  // outside the week.
  if (weekday < 0 || weekday > 6) return;
  ReminderChoice next = choice_;
  // One bit per weekday, Sunday lowest: Monday, Wednesday and Friday are 2 + 8 + 32 = 42, and
  // toggling Wednesday (3) leaves 34.
  next.days ^= 1 << weekday;
  if (next.days == 0) return;  // a reminder on no day is no reminder: switch it off instead
  Change(next);
}

void ReminderSettings::OnAddToCalendar() {
  Engine& e = engine();
  // One reading of the clock, in whole milliseconds, serves both the local date and the file, so
  // the two cannot fall on different sides of midnight.
  const int64_t nowMs = static_cast<int64_t>(std::floor(e.time().utcNow() * 1000));
  const LocalDate today = LocalDateOf(nowMs, e.time());
  ReminderTexts texts;
  texts.title = Localized(ids::kReminderTitle);
  texts.body = Localized(ids::kReminderBody);
  texts.url = e.deviceServices().SiteAddress();
  const std::string ics =
      ReminderCalendar(choice_, texts, today.dayNumber, today.weekday, today.hour * 60 + today.minute, nowMs);
  const DeviceServices::SavedFile saved = e.deviceServices().SaveFileForUser("lull-reminder.ics", ics);
  // The file has been handed over by now; without a status line only the answer is skipped.
  if (!status) return;
  if (!saved.ok) {
    Say(ids::kReminderCalendarFailed);
    return;
  }
  // scratch_ is shared with Refresh, which assigns it afresh before appending, so this answer
  // cannot run into the row's text.
  SavedAnswer(saved.where, Localized(ids::kDiarySavedIn), Localized(ids::kDiaryDownloaded), scratch_);
  status->SetText(scratch_);
}

void ReminderSettings::OnLateFrame() {
  if (!dirty_) return;
  // Cleared before the redraw, so a request raised during Refresh is kept for the next frame.
  // Several changes within one frame cost a single redraw.
  dirty_ = false;
  Refresh();
}

void ReminderSettings::Refresh() {
  const bool schedules = engine().deviceServices().RemindersAvailable();
  const bool browser = engine().device().platform == RuntimePlatform::WebGL;
  // The time and days the reminder (or the calendar file) uses.
  scratch_ = ReminderTimeText(choice_.minuteOfDay);
  scratch_ += " \u00B7 ";
  if (choice_.everyDay()) {
    scratch_ += Localized(ids::kReminderEveryDay);
  } else {
    bool first = true;
    for (size_t i = 0; i < 7; ++i) {
      if (!choice_.OnWeekday(WeekdayOfChip(i))) continue;
      // The space goes before every chosen day but the first, so none trails the list.
      if (!first) scratch_ += ' ';
      scratch_ += Localized(kWeekdayIds[WeekdayOfChip(i)]);
      first = false;
    }
  }
  if (rowValue) {
    // In the browser nothing is scheduled: the row says the calendar's choice.
    if (choice_.on || browser) rowValue->SetText(scratch_);
    else
      rowValue->SetText(Localized(ids::kReminderOff));
  }
  if (switchRow) switchRow->SetActive(schedules);
  // At most one of these two shows. A browser that cannot schedule shows neither, leaving the
  // calendar button as the way.
  if (unavailableLine) unavailableLine->SetActive(!schedules && !browser);
  // Without notify, so that a redraw does not come back through OnSwitch.
  if (toggle) toggle->SetIsOnWithoutNotify(choice_.on);
  if (timeText) timeText->SetText(ReminderTimeText(choice_.minuteOfDay));
  // The lists are filled from outside: the bound of 7 protects the weekday table, and dayTexts has
  // its own check because it may be shorter than dayChips.
  for (size_t i = 0; i < dayChips.size() && i < 7; ++i) {
    const bool chosen = choice_.OnWeekday(WeekdayOfChip(i));
    if (dayChips[i]) dayChips[i]->SetColor(chosen ? palette::kLavender : palette::kButton);
    if (i < dayTexts.size() && dayTexts[i]) {
      dayTexts[i]->SetText(Localized(kWeekdayIds[WeekdayOfChip(i)]));
      dayTexts[i]->SetColor(chosen ? palette::kMoon : palette::kDim);
    }
  }
}

void ReminderSettings::Inspect(Inspector& in) {
  in.Property("on", choice_.on);
  in.Property("minuteOfDay", choice_.minuteOfDay);
  in.Property("days", choice_.days);
  in.Property("onCalendar", OnCalendarOf(choice_));
  in.Property("sheetOpen", sheetOpen());
  in.Property("rowValue", rowValue ? rowValue->text() : std::string());
  in.Property("status", status ? status->text() : std::string());
  // The handlers call the same methods as the controls, so the same checks apply. A missing
  // argument makes at(0) throw, and one of the wrong type makes get throw.
  in.Handler("OnOpenSheet", [this](const nlohmann::json&) { OnOpenSheet(); });
  in.Handler("OnCloseSheet", [this](const nlohmann::json&) { OnCloseSheet(); });
  in.Handler("OnSwitch", [this](const nlohmann::json& a) { OnSwitch(a.at(0).get<bool>()); });
  in.Handler("OnTimeStep", [this](const nlohmann::json& a) { OnTimeStep(a.at(0).get<int>()); });
  in.Handler("OnDayToggle", [this](const nlohmann::json& a) { OnDayToggle(a.at(0).get<int>()); });
  in.Handler("OnAddToCalendar", [this](const nlohmann::json&) { OnAddToCalendar(); });
}

}  // namespace lull
