/*
 * Builds the reminder's row and page once, puts the ReminderSettings component on the row, gives
 * it pointers to the widgets it redraws and binds each control to one of its methods. The choice
 * is not read here: the value texts start empty and the switch off, until the component's first
 * refresh fills them. The listeners hold a plain pointer to the component, so the row must live as
 * long as the page's controls can fire.
 */
#include "app/scenes/reminder_settings_ui.h"

#include <string>

#include "app/scenes/more_settings_ui.h"
#include "app/scenes/palette.h"
#include "app/scenes/reminder_settings.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace lull {

namespace pal = palette;
using B = UiBuilder;

namespace {

constexpr float kPill = 36;  // the row's and the chips' height
constexpr int kPillType = pal::kTypeSmall - 2;

// A rounded button of `width` at (x, y) from the parent's top-left corner, with a plain or a
// localized label.
Button& Pill(B& b, SceneObject& parent, const char* name, float x, float y, float width, float height, const char* text,
             bool localized, Image** background = nullptr, Text** label = nullptr) {
  SceneObject& o = b.Node(name, parent);
  RectTransform& rt = B::Rt(o);
  // Anchors and pivot sit at the parent's top-left corner. The canvas's y axis points up, so a
  // depth of 6 below the top becomes -6.
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = {width, height};
  rt.SetAnchoredPosition({x, -y});
  Image& bg = B::AddImage(o, ImageShape::RoundedRect, pal::kButton, true);
  // Half the height as radius makes the ends full half circles: 18 for a pill 36 high.
  bg.cornerRadius = height / 2;
  Button& button = o.AddComponent<Button>();
  button.targetGraphic = &bg;
  SceneObject& l = b.Node("Label", o);
  B::Fill(l);
  Text& t = b.AddText(l, kPillType, pal::kMoon, TextAnchor::MiddleCenter);
  t.SetWrapping(false);
  // When localized, `text` is a string id; otherwise it is shown as it stands, like the "-" and
  // "+" of the time steps.
  if (localized) b.Localize(t, text);
  else
    t.SetText(text);
  if (background) *background = &bg;
  if (label) *label = &t;
  return button;
}

}  // namespace

void BuildReminderRow(B& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts&) {
  const float pad = pal::kCardPadding;

  // ---- the row: the whole band is the button that opens the reminder's page
  Text* valueText = nullptr;
  Button& open = MoreSettingsLink(b, row, ids::kReminder, &valueText);
  B::PadHit(open.object(), 9, 0);  // into the goal's caption below: 9 mm on a phone held upright
  // The widget pointers are still null at this point and are filled in as the page is built; the
  // component tests them and draws only in its late frame.
  auto& settings = row.AddComponent<ReminderSettings>();
  settings.rowValue = valueText;
  // The listeners copy this pointer, which stays valid after the builder's local variables are
  // gone.
  ReminderSettings* s = &settings;
  open.onClick.AddListener([s] { s->OnOpenSheet(); });

  // ---- its page over the sheet's list
  SceneObject& sheet = AddMoreSettingsPage(b, more, "Reminder Sheet", ReminderRow::kSheetHeight);
  settings.sheet = &sheet;

  // Depth of the next block below the page's top, negated where it is used. The blocks bring it to
  // 390 for the status line, which ends at 446 and leaves 20 of kSheetHeight's 466; a new block
  // needs that constant raised too.
  float y = 18;
  Text& title = b.Label("Title", sheet, -y, 40, pal::kTypeHeading, pal::kMoon, TextAnchor::MiddleLeft);
  // The right inset leaves room for the Done button: 110 wide plus a gap of 10.
  B::TopBand(title.object(), -y, 40, pad, pad + 120);
  b.Localize(title, ids::kReminder);
  Button& done = Pill(b, sheet, "Done Button", 0, y + 2, 110, kPill, ids::kReminderDone, true);
  // Pill anchors to the left, so the button is moved to the right edge here and the x of 0 given
  // above has no effect. The 2 units centre its height of 36 on the title's 40.
  RectTransform& drt = B::Rt(done.object());
  drt.anchorMin = drt.anchorMax = {1, 1};
  drt.pivot = {1, 1};
  drt.SetAnchoredPosition({-pad, -(y + 2)});
  done.onClick.AddListener([s] { s->OnCloseSheet(); });
  y += 56;

  // The switch where the device schedules reminders; otherwise the line that says it cannot.
  SceneObject& switchRow = b.Node("Switch Row", sheet);
  B::TopBand(switchRow, -y, 56, 0, 0);
  Text& switchLabel = b.Label("Label", switchRow, 0, 56, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft);
  B::TopBand(switchLabel.object(), 0, 56, pad, pad + 100);
  b.Localize(switchLabel, ids::kReminderOn);
  Toggle& toggle = b.MakeToggle("Reminder Toggle", switchRow, 0, 56, pad - 8);
  toggle.caption = &switchLabel;
  // Set before the listener is added and without notify, so building the page does not reach
  // OnSwitch.
  toggle.SetIsOnWithoutNotify(false);
  toggle.onValueChanged.AddListener([s](bool on) { s->OnSwitch(on); });
  settings.switchRow = &switchRow;
  settings.toggle = &toggle;
  // Takes the same band as the switch row, since Refresh shows at most one of them. The band is
  // kept even when both are hidden, so the blocks below do not move.
  Text& unavailable = b.Label("Unavailable", sheet, -y, 56, pal::kTypeSmall, pal::kMist, TextAnchor::MiddleCenter);
  B::TopBand(unavailable.object(), -y, 56, pad, pad);
  b.Localize(unavailable, ids::kReminderUnavailable);
  settings.unavailableLine = &unavailable.object();
  y += 64;

  // The time between its two steps.
  SceneObject& timeRow = b.Node("Time", sheet);
  B::TopBand(timeRow, -y, 60, pad, pad);
  Text* earlierLabel = nullptr;
  Text* laterLabel = nullptr;
  // 6 above and 6 below a height of 48 centre the button in the row's 60.
  Button& earlier = Pill(b, timeRow, "Earlier", 0, 6, 64, 48, "-", false, nullptr, &earlierLabel);
  earlier.onClick.AddListener([s] { s->OnTimeStep(-ReminderSettings::kTimeStepMinutes); });
  Button& later = Pill(b, timeRow, "Later", 0, 6, 64, 48, "+", false, nullptr, &laterLabel);
  for (Text* t : {earlierLabel, laterLabel}) t->SetFontSize(pal::kTypeHeading);
  // Moved to the row's right end in the same way as Done, at the same depth as "Earlier".
  RectTransform& lrt = B::Rt(later.object());
  lrt.anchorMin = lrt.anchorMax = {1, 1};
  lrt.pivot = {1, 1};
  lrt.SetAnchoredPosition({0, -6});
  later.onClick.AddListener([s] { s->OnTimeStep(ReminderSettings::kTimeStepMinutes); });
  SceneObject& time = b.Node("Value", timeRow);
  // Fills the whole row, so the time is centred between two buttons of equal width.
  B::Fill(time);
  Text& timeText = b.AddText(time, pal::kTypeValue, pal::kMoon, TextAnchor::MiddleCenter, false);
  timeText.SetText("");
  settings.timeText = &timeText;
  y += 72;

  // Seven chips, Monday first, sharing the card's inner width.
  SceneObject& days = b.Node("Days", sheet);
  B::TopBand(days, -y, kPill + 8, pad, pad);
  for (int i = 0; i < 7; ++i) {
    SceneObject& slot = b.Node("Day " + std::to_string(i + 1), days);
    RectTransform& rt = B::Rt(slot);
    // Each slot takes a seventh of the width by its anchors, so the chips follow the width of the
    // page.
    rt.anchorMin = {static_cast<float>(i) / 7, 0};
    rt.anchorMax = {static_cast<float>(i + 1) / 7, 1};
    // Insets of 3 leave 6 between neighbours; insets of 4 take the band's 44 down to kPill's 36,
    // which the corner radius of 18 relies on.
    rt.SetOffsets({3, 4}, {-3, -4});
    Image& chip = B::AddImage(slot, ImageShape::RoundedRect, pal::kButton, true);
    chip.cornerRadius = kPill / 2;
    Button& button = slot.AddComponent<Button>();
    button.targetGraphic = &chip;
    SceneObject& l = b.Node("Label", slot);
    B::Fill(l);
    Text& t = b.AddText(l, kPillType, pal::kMoon, TextAnchor::MiddleCenter);
    t.SetWrapping(false);
    t.SetText("");
    // Must match WeekdayOfChip in reminder_settings.cpp, which colours and names the chips;
    // otherwise a tap would change a different day from the one shown. It is captured by value
    // because i moves on.
    const int weekday = (i + 1) % 7;
    button.onClick.AddListener([s, weekday] { s->OnDayToggle(weekday); });
    // Refresh finds chips and texts by position, so both lists are filled together in Monday-first
    // order.
    settings.dayChips.push_back(&chip);
    settings.dayTexts.push_back(&t);
  }
  y += kPill + 24;

  // Not tied to whether the device can schedule: the calendar file is offered beside the switch as
  // well as in place of it.
  Button& calendar = b.MakeButton("Calendar Button", sheet, ids::kReminderCalendar, -y, 56, pad, pad);
  calendar.onClick.AddListener([s] { s->OnAddToCalendar(); });
  y += 64;
  Text& info = b.Label("Calendar Info", sheet, -y, 56, pal::kTypeSmall, pal::kMist, TextAnchor::MiddleCenter);
  B::TopBand(info.object(), -y, 56, pad, pad);
  b.Localize(info, ids::kReminderCalendarInfo);
  y += 56;
  Text& status = b.Label("Status", sheet, -y, 56, pal::kTypeSmall, pal::kPeach, TextAnchor::MiddleCenter);
  B::TopBand(status.object(), -y, 56, pad, pad);
  // Stays empty until an action has something to say.
  status.SetText("");
  settings.status = &status;
}

}  // namespace lull
