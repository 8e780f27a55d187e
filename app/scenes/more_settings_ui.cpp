#include "app/scenes/more_settings_ui.h"

#include <array>

#include "app/scenes/calm_motion_row.h"
#include "app/scenes/language_row.h"
#include "app/scenes/more_settings.h"
#include "app/scenes/palette.h"
#include "app/scenes/reminder_settings_ui.h"
#include "app/scenes/ui_builder.h"
#include "app/scenes/weekly_goal_panel.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace pal = palette;
using B = UiBuilder;

namespace {

// The sheet's rows, top to bottom. A new setting is one line here (its name, its height, and the
// function that builds it into its band); the sheet's card grows with the list.
constexpr std::array kRows{
    MoreSettingsEntry{"Reminder", ReminderRow::kHeight, BuildReminderRow},
    MoreSettingsEntry{"Weekly Goal", WeeklyGoalRow::kHeight, BuildWeeklyGoalRow},
    MoreSettingsEntry{"Language", LanguageRow::kHeight, BuildLanguageRow},
    MoreSettingsEntry{"Reduce Motion", CalmMotionRow::kHeight, BuildCalmMotionRow},
};

constexpr float kCardRadius = 28;
constexpr float kChevron = 16;      // the chevron's drawn size, canvas units
constexpr float kBackTop = 14;      // the Back control, from the card's top edge
constexpr float kBackHeight = 48;   // a finger's height
constexpr float kBackWidth = 150;   // the longest translation of "Back" beside its chevron
constexpr float kTitleGap = 8;      // between the Back control and the title
constexpr float kTitleHeight = 48;  // one line of heading type
constexpr float kTitleBelow = 8;    // between the title and the first row
constexpr float kRowGap = 2;        // a hairline between rows, and above the first
constexpr float kBottomPadding = 16;

// A chevron of kChevron units pointing right (or left), `centre` from the parent's right (left)
// edge, vertically centred.
void Chevron(B& b, SceneObject& parent, bool right, float centre, Color color) {
  SceneObject& o = b.Node("Chevron", parent);
  RectTransform& rt = B::Rt(o);
  rt.anchorMin = rt.anchorMax = {right ? 1.f : 0.f, 0.5f};
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = {kChevron * 0.6f, kChevron};
  rt.SetAnchoredPosition({right ? -centre : centre, 0});
  if (!right) o.transform().localRotation = Quat::Euler(0, 0, 180);
  Image& img = B::AddImage(o, ImageShape::Arrow, color, false);
  img.thickness = 2.5f;
}

void Rule(B& b, SceneObject& parent, float top) {
  SceneObject& rule = b.Node("Rule", parent);
  B::TopBand(rule, top, 2, pal::kCardPadding, pal::kCardPadding);
  B::AddImage(rule, ImageShape::Rect, pal::kLine, false);
}

// An opaque card in the sheet, `height` units from its top.
SceneObject& Card(B& b, SceneObject& cards, std::string name, float height) {
  SceneObject& card = b.Node(std::move(name), cards);
  B::TopBand(card, 0, height);
  Image& bg = B::AddImage(card, ImageShape::RoundedRect, Color{pal::kCard.r, pal::kCard.g, pal::kCard.b, 1}, true);
  bg.cornerRadius = kCardRadius;
  // Takes the presses its rows leave, so none reaches the exercise under the sheet; no action, no tint.
  card.AddComponent<Button>();
  return card;
}

}  // namespace

Button& BuildMoreSettingsRow(B& b, SceneObject& card, float top) {
  SceneObject& row = b.Node("More Settings", card);
  B::TopBand(row, top, MoreSettingsRow::kHeight);
  // The whole band, edge to edge, takes the press; the card's rounded corners below it show
  // through the clear hit area.
  Image& hit = B::AddImage(row, ImageShape::Rect, Color::clear(), true);
  Button& button = row.AddComponent<Button>();
  button.targetGraphic = &hit;
  SceneObject& caption = b.Node("Caption", row);
  B::Fill(caption);
  B::Rt(caption).SetOffsets({pal::kCardPadding, 0}, {-(pal::kCardPadding + 2 * kChevron), 0});
  Text& t = b.AddText(caption, pal::kTypeRow, pal::kMist, TextAnchor::MiddleLeft);
  t.SetWrapping(false);
  b.Localize(t, ids::kMoreSettings);
  Chevron(b, row, true, pal::kCardPadding + kChevron * 0.3f, pal::kMist);
  return button;
}

Button& MoreSettingsLink(B& b, SceneObject& row, const char* captionKey, Text** value) {
  Image& hit = B::AddImage(row, ImageShape::Rect, Color::clear(), true);
  Button& button = row.AddComponent<Button>();
  button.targetGraphic = &hit;
  SceneObject& caption = b.Node("Caption", row);
  B::Fill(caption);
  b.Localize(b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft), captionKey);
  SceneObject& v = b.Node("Value", row);
  B::Fill(v);
  B::Rt(v).SetOffsets({0, 0}, {-2 * kChevron, 0});
  Text& valueText = b.AddText(v, pal::kTypeRow, pal::kPeach, TextAnchor::MiddleRight);
  valueText.SetWrapping(false);
  valueText.SetText("");
  if (value) *value = &valueText;
  Chevron(b, row, true, kChevron * 0.3f, pal::kMist);
  return button;
}

SceneObject& AddMoreSettingsPage(B& b, MoreSettings& more, std::string name, float height) {
  SceneObject& page = Card(b, *more.list->parent(), std::move(name), height);
  page.SetActive(false);
  more.pages.push_back(&page);
  return page;
}

MoreSettings& BuildMoreSettingsSheet(B& b, SceneObject& canvas, float top, const MoreSettingsParts& parts) {
  // The component stays on an object that is always active; the sheet under it shows while open.
  SceneObject& holder = b.Node("More Settings", canvas);
  B::Fill(holder);
  MoreSettings& more = holder.AddComponent<MoreSettings>();
  MoreSettings* m = &more;

  SceneObject& sheet = b.Node("Sheet", holder);
  B::Fill(sheet);
  more.sheet = &sheet;
  // The dimmed menu takes every press (none begins a session or moves the pages); a tap on it
  // steps back like the Back control.
  SceneObject& shade = b.Node("Shade", sheet);
  B::Fill(shade);
  Image& dim = B::AddImage(shade, ImageShape::Rect, Color{pal::kNight.r, pal::kNight.g, pal::kNight.b, 0.72f}, true);
  Button& outside = shade.AddComponent<Button>();
  outside.targetGraphic = &dim;
  outside.onClick.AddListener([m] { m->Back(); });

  SceneObject& cards = b.Node("Cards", sheet);
  B::TopBand(cards, top, Canvas::kReferenceHeight + top, pal::kCardMargin, pal::kCardMargin);

  float listHeight = kBackTop + kBackHeight + kTitleGap + kTitleHeight + kTitleBelow + kBottomPadding;
  for (const MoreSettingsEntry& row : kRows) listHeight += kRowGap + row.height;
  SceneObject& list = Card(b, cards, "List", listHeight);
  more.list = &list;

  // Back: a chevron and the word, at the top left where a way back is looked for.
  SceneObject& back = b.Node("Back", list);
  RectTransform& brt = B::Rt(back);
  brt.anchorMin = brt.anchorMax = {0, 1};
  brt.pivot = {0, 1};
  brt.sizeDelta = {kBackWidth, kBackHeight};
  brt.SetAnchoredPosition({pal::kCardPadding - 8, -kBackTop});
  Image& backBg = B::AddImage(back, ImageShape::RoundedRect, pal::kButton, true);
  backBg.cornerRadius = kBackHeight / 2;
  Button& backButton = back.AddComponent<Button>();
  backButton.targetGraphic = &backBg;
  backButton.onClick.AddListener([m] { m->Back(); });
  B::PadHit(back, kTitleGap, 9);  // into the card's top and the gap to the title: 9 mm on a phone
  Chevron(b, back, false, 22, pal::kMoon);
  SceneObject& backLabel = b.Node("Label", back);
  B::Fill(backLabel);
  B::Rt(backLabel).SetOffsets({38, 0}, {-12, 0});
  Text& backText = b.AddText(backLabel, pal::kTypeSmall, pal::kMoon, TextAnchor::MiddleLeft);
  backText.SetWrapping(false);
  b.Localize(backText, ids::kMoreSettingsBack);

  float y = kBackTop + kBackHeight + kTitleGap;
  Text& title = b.Label("Title", list, -y, kTitleHeight, pal::kTypeHeading, pal::kMoon, TextAnchor::MiddleLeft, false);
  B::TopBand(title.object(), -y, kTitleHeight, pal::kCardPadding, pal::kCardPadding);
  title.SetWrapping(false);
  b.Localize(title, ids::kMoreSettings);
  y += kTitleHeight + kTitleBelow;

  for (const MoreSettingsEntry& entry : kRows) {
    Rule(b, list, -y);
    y += kRowGap;
    SceneObject& row = b.Node(entry.name, list);
    B::TopBand(row, -y, entry.height, pal::kCardPadding, pal::kCardPadding);
    entry.build(b, row, more, parts);
    y += entry.height;
  }
  return more;
}

}  // namespace lull
