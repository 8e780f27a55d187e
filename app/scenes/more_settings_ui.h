// The settings card's last row, "More settings" and a chevron, and the sheet it opens: a card
// over the dimmed menu with the Back control, the title and the rows, one under the other in the
// order of the sheet's row list (kRows in more_settings_ui.cpp: a new setting is one line there and
// the function that builds it).
// Surface: MoreSettingsRow::kHeight; MoreSettingsEntry; BuildMoreSettingsRow(b, card, top);
//   BuildMoreSettingsSheet(b, canvas, top, parts), MoreSettingsParts; for the rows' builders: MoreSettingsLink(b, row,
//   captionKey, value), AddMoreSettingsPage(b, more, name, height).
#pragma once

#include <string>

namespace lull {

class Button;
class MoreSettings;
class SceneObject;
class Text;
class UiBuilder;
class WeeklyGoal;

struct MoreSettingsRow {
  static constexpr float kHeight = 48;  // the card's row, canvas units: a finger's height
};

// The scene's parts the rows set, handed to every row's builder.
struct MoreSettingsParts {
  WeeklyGoal* weeklyGoal = nullptr;  // the statistics page's goal, whose minutes a row chooses
};

// A row of the sheet: its object's name, its height in canvas units, and what fills its band
// (`row`, the card's width inset by its padding). A row that needs more room than a band opens a
// page of its own over the list (AddMoreSettingsPage).
struct MoreSettingsEntry {
  const char* name;
  float height;
  void (*build)(UiBuilder& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts& parts);
};

// The card's last row, `top` units below its top edge; the caller binds it to MoreSettings::Open.
Button& BuildMoreSettingsRow(UiBuilder& b, SceneObject& card, float top);

// The sheet over everything on `canvas`, its cards `top` units below the canvas's top edge,
// closed; its rows built in the list's order, each handed `parts`.
MoreSettings& BuildMoreSettingsSheet(UiBuilder& b, SceneObject& canvas, float top, const MoreSettingsParts& parts);

// For a row: the caption on the left, a value (`*value`, empty at first) and a chevron on the
// right, the whole band one button; the caller binds onClick.
Button& MoreSettingsLink(UiBuilder& b, SceneObject& row, const char* captionKey, Text** value = nullptr);

// For a row: a card of `height` units over the list, hidden until the row shows it; Back and the
// back key close it to the list.
SceneObject& AddMoreSettingsPage(UiBuilder& b, MoreSettings& more, std::string name, float height);

}  // namespace lull
