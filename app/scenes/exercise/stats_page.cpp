// The statistics page below the menu: the totals, the newsletter form and the links, in one
// vertical layout group (each section a run of its children).
#include "app/scenes/cleared_notice.h"
#include "app/scenes/diary_panel.h"
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/weekly_goal_panel.h"
#include "app/string_ids.h"
#include "effects/gradient_tint.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"

namespace lull::exercise {

namespace {

// The page starts one screen below the top of the scroll content, under the menu page.
constexpr float kPageTop = -Canvas::kReferenceHeight;
// Room for the page's column, more than its elements take in any language.
constexpr float kColumnHeight = 3000;
constexpr float kButtonHeight = 60, kFieldHeight = 64, kGapHeight = 12;
// How far the page's ground begins below the page's top (canvas units).
constexpr float kGroundDrop = 70;
constexpr float kNoticeHeight = 34;  // one line of small type, kept while the notice is hidden

// A child of a vertical layout with a fixed height.
void FixedHeight(SceneObject& o, float h) { o.AddComponent<LayoutElement>().preferredHeight = h; }

Text& StatsText(B& b, const char* name, SceneObject& page, const char* key, int size, Color color) {
  SceneObject& o = b.Node(name, page);
  Text& t = b.AddText(o, size, color, TextAnchor::MiddleCenter, true);
  if (key) b.Localize(t, key);
  return t;
}

void BuildStatsTable(B& b, SceneObject& page, Refs& r, const Text& title) {
  constexpr float kRow = 64, kPad = 18;
  SceneObject& card = b.Node("Table", page);
  FixedHeight(card, 3 * kRow + 2 * kPad);
  Image& bg = B::AddImage(card, ImageShape::RoundedRect, pal::kCard, true);
  bg.cornerRadius = 24;
  card.AddComponent<GradientTint>();  // opaque, in a darkened blob colour

  auto column = [&](const char* name, float from, float to, TextAnchor align, int size, Color color) {
    SceneObject& col = b.Node(name, card);
    RectTransform& rt = B::Rt(col);
    rt.anchorMin = {from, 0};
    rt.anchorMax = {to, 1};
    rt.SetOffsets({from == 0 ? pal::kCardPadding : 8.f, kPad}, {to == 1 ? -pal::kCardPadding : -8.f, -kPad});
    // TouchSensor fills children 0, 1, 2: count, total time, longest time.
    for (const char* row : {"Count", "Total", "Longest"}) {
      SceneObject& cell = b.Node(row, col);
      B::TopBand(cell, -kRow * static_cast<float>(col.transform().children().size() - 1), kRow);
      b.AddText(cell, size, color, align, true).SetText("");
    }
    return &col;
  };
  r.statsLabel = column("Labels", 0, 0.6f, TextAnchor::MiddleLeft, pal::kTypeSmall, pal::kMist);
  r.statsText = column("Values", 0.6f, 1, TextAnchor::MiddleRight, pal::kTypeBody, pal::kMoon);
  // A screen reader reads the totals as a table under the page's title: each label heads its row.
  const auto& labels = r.statsLabel->transform().children();
  const auto& values = r.statsText->transform().children();
  for (size_t i = 0; i < labels.size() && i < values.size(); ++i) {
    Text* label = labels[i]->object().GetComponent<Text>();
    Text* value = values[i]->object().GetComponent<Text>();
    label->reading = Text::Reading::RowHeader;
    label->readIn = &title;
    value->reading = Text::Reading::Part;
    value->partOf = label;
  }
}

Button& StatsButton(B& b, const char* name, SceneObject& page, const char* key) {
  Button& button = b.MakeButton(name, page, key, 0, kButtonHeight, 0, 0);
  FixedHeight(button.object(), kButtonHeight);
  B::PadHit(button.object(), 8, 8);  // half the column's spacing
  return button;
}

// Title, the table of the stored sessions and the button that clears them.
void BuildTotals(B& b, SceneObject& page, Refs& r) {
  const Text& title = StatsText(b, "Stats Title", page, ids::kStatsTitle, 40, pal::kMoon);
  // The confirmation after a clear, under the title, where the page returns to.
  Text& cleared = StatsText(b, "Cleared Notice", page, ids::kDataCleared, pal::kTypeSmall, pal::kPeach);
  FixedHeight(cleared.object(), kNoticeHeight);
  r.clearedNotice = &cleared.object().AddComponent<ClearedNotice>();
  r.clearedNotice->text = &cleared;
  BuildStatsTable(b, page, r, title);
  if (r.storeNotices) {
    r.saveNotice = &StatsText(b, "Save Notice", page, nullptr, pal::kTypeSmall, pal::kPeach);
    r.saveNotice->SetText("");
  }
  BuildDiaryPanel(b, page);  // the diary belongs to the totals, above the button that clears both
  r.weeklyGoal = &BuildWeeklyGoalPanel(b, page);
  r.clearButton = &StatsButton(b, "Clear Button", page, ids::kClearSettings);
  // It erases everything: it looks unlike the other buttons.
  r.clearButton->targetGraphic->SetColor(pal::kDanger);
}

// The sign-up form; NewsletterOffer shows its parts only when a form address is configured.
void BuildNewsletterForm(B& b, SceneObject& page, Refs& r) {
  SceneObject& gap = b.Node("Gap", page);
  FixedHeight(gap, kGapHeight);
  r.newsletterParts = {
      &gap, &StatsText(b, "Newsletter Title", page, ids::kNewsletterTitle, pal::kTypeHeading, pal::kMoon).object(),
      &StatsText(b, "Newsletter Info", page, ids::kNewsletterInfo, pal::kTypeSmall, pal::kMist).object()};
  r.email = &b.MakeInputField("Email", page, ids::kNewsletterPlaceholder, 0, kFieldHeight, 0, 0);
  FixedHeight(r.email->object(), kFieldHeight);
  // Why the button sleeps while the field holds something that is not an address; its line is
  // kept when empty, so the button does not jump as the user types.
  r.newsletterHint = &StatsText(b, "Newsletter Hint", page, nullptr, pal::kTypeSmall, pal::kFailText);
  r.newsletterHint->SetText("");
  FixedHeight(r.newsletterHint->object(), kNoticeHeight);
  r.newsletterParts.push_back(&r.newsletterHint->object());
  r.signUpButton = &StatsButton(b, "Sign Up Button", page, ids::kNewsletterSignUp);
  r.signUpButton->interactable = false;  // until the field holds a valid address
  r.confirmation = &StatsText(b, "Confirmation", page, nullptr, pal::kTypeBody, pal::kPeachText);
  r.confirmation->SetText(ids::kNewsletterThankYou);
}

// About, the user guide, the health export's line and the next exercise: the page's end.
void BuildLinks(B& b, SceneObject& page, Refs& r) {
  FixedHeight(b.Node("Gap 2", page), kGapHeight);
  StatsText(b, "About", page, ids::kAbout, pal::kTypeSmall, pal::kMist);
  r.manualButton = &StatsButton(b, "Manual Button", page, ids::kOpenManual);
  r.healthError = &StatsText(b, "Health Error", page, nullptr, pal::kTypeSmall, pal::kDim);
  r.healthError->SetText("");
  r.nextButton = &StatsButton(b, "Next Scene Button", page, ids::kNextScene);
  r.lastStatsChild = &r.nextButton->object();
}

}  // namespace

void BuildStatsPage(B& b, SceneObject& content, Refs& r) {
  // The page's ground, from the page's top to the content's bottom (which SetHeight moves): it
  // catches the pointer everywhere, so a drag anywhere on the page moves the pages. Its top stays
  // below the arrow where the arrow rests on this page, so the arrow keeps its presses.
  SceneObject& ground = b.Node("Stats Ground", content);
  B::Rt(ground).Stretch({0, 0}, {0, kPageTop - kGroundDrop});
  Image& g =
      B::AddImage(ground, ImageShape::RoundedRect, Color{pal::kNight.r, pal::kNight.g, pal::kNight.b, 0.72f}, true);
  g.cornerRadius = 40;

  // A vertical layout: each section is a run of its children, top to bottom, and the page grows
  // with them. The column is taller than anything it holds, so the layout never squeezes a text;
  // the content ends below its last element (SetHeight).
  SceneObject& page = b.Node("Stats Page", content);
  B::TopBand(page, kPageTop, kColumnHeight);
  auto& col = page.AddComponent<VerticalLayoutGroup>();
  col.padding = {pal::kMargin, pal::kMargin, 68, 40};  // the top clear of the arrow resting above it
  col.spacing = 18;
  col.childAlignment = TextAnchor::UpperCenter;
  col.childForceExpandHeight = false;

  BuildTotals(b, page, r);
  BuildNewsletterForm(b, page, r);
  BuildLinks(b, page, r);
}

}  // namespace lull::exercise
