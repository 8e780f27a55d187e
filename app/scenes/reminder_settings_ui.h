// The reminder's row on the settings card and its sheet: the row (caption and the reminder, a
// tap opens the sheet) in one band of kHeight canvas units, and the sheet laid over the whole card
// while open: a title with the button that closes it, the switch (or the line that says reminders
// are not available here), the time between − and +, the seven weekday chips, the calendar button
// with its line, and the status line.
// Surface: ReminderRow::kHeight; BuildReminderSettings(builder, card, top).
#pragma once

namespace lull {

class ReminderSettings;
class SceneObject;
class UiBuilder;

struct ReminderRow {
  static constexpr float kHeight = 38;  // canvas units
};

// Builds the row `top` units below the card's top edge and the sheet over the card, with the
// ReminderSettings component that owns the choice, and binds the controls to it.
ReminderSettings& BuildReminderSettings(UiBuilder& b, SceneObject& card, float top);

}  // namespace lull
