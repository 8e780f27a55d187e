// The reminder's row on the "More settings" sheet and its page: the row (caption and the
// reminder, a tap opens the page) in one band of kHeight canvas units, and the page laid over the
// sheet's list while open: a title with the button that closes it, the switch (or the line that
// says reminders are not available here), the time between − and +, the seven weekday chips, the
// calendar button with its line, and the status line.
// Surface: ReminderRow::kHeight, kSheetHeight; BuildReminderRow(builder, row, more).
#pragma once

namespace lull {

class MoreSettings;
class SceneObject;
class UiBuilder;
struct MoreSettingsParts;

struct ReminderRow {
  static constexpr float kHeight = 56;        // canvas units
  static constexpr float kSheetHeight = 466;  // its page
};

// Fills the sheet's band `row` and adds the page, with the ReminderSettings component (on `row`)
// that owns the choice, and binds the controls to it.
void BuildReminderRow(UiBuilder& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts& parts);

}  // namespace lull
