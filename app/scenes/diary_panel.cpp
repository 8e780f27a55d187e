#include "app/scenes/diary_panel.h"

#include <string>

#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "ui/diary_view.h"

namespace lull {

namespace {

namespace pal = palette;
using B = UiBuilder;

// Canvas units.
constexpr float kChartHeight = 176;
constexpr float kLabelBand = 34;  // the day names under the bars
constexpr float kBarTop = 16;     // room above the busiest bar
constexpr float kBarWidth = 12;
constexpr float kDot = 6;
constexpr float kRowHeight = 42;
constexpr int kDayType = 20;

constexpr float kExportAnswerHeight = 66;  // two lines of small type, in the CJK faces too

void FixedHeight(SceneObject& o, float h) { o.AddComponent<LayoutElement>().preferredHeight = h; }

VerticalLayoutGroup& Column(SceneObject& o, float spacing) {
  auto& col = o.AddComponent<VerticalLayoutGroup>();
  col.spacing = spacing;
  col.childAlignment = TextAnchor::UpperCenter;
  col.childForceExpandHeight = false;
  return col;
}

Text& LineText(B& b, const char* name, SceneObject& parent, const char* key, int size, Color color) {
  SceneObject& o = b.Node(name, parent);
  Text& t = b.AddText(o, size, color, TextAnchor::MiddleCenter, true);
  if (key) b.Localize(t, key);
  else
    t.SetText("");
  return t;
}

void BuildChart(B& b, SceneObject& parent, DiaryView& view) {
  SceneObject& chart = b.Node("Chart", parent);
  FixedHeight(chart, kChartHeight);
  Image& bg = B::AddImage(chart, ImageShape::RoundedRect, pal::kCard, true);
  bg.cornerRadius = 24;

  // A hairline under the bars: the ground the days stand on.
  SceneObject& base = b.Node("Baseline", chart);
  RectTransform& brt = B::Rt(base);
  brt.anchorMin = {0, 0};
  brt.anchorMax = {1, 0};
  brt.pivot = {0.5f, 0};
  brt.SetOffsets({pal::kCardPadding, kLabelBand}, {-pal::kCardPadding, kLabelBand + 1});
  B::AddImage(base, ImageShape::Rect, pal::kLine, false);

  view.barMaxHeight = kChartHeight - kLabelBand - kBarTop - 8;
  // The days share the card's inner width evenly, so every name sits under its bar.
  SceneObject& inner = b.Node("Days", chart);
  B::Rt(inner).Stretch({pal::kCardPadding - 6, 0}, {-(pal::kCardPadding - 6), 0});
  for (int i = 0; i < DiaryView::kDays; ++i) {
    // Each day a slice of the inner width, today (the last) at the right.
    SceneObject& day = b.Node("Day " + std::to_string(i + 1), inner);
    RectTransform& rt = B::Rt(day);
    const float from = static_cast<float>(i) / DiaryView::kDays, to = static_cast<float>(i + 1) / DiaryView::kDays;
    rt.anchorMin = {from, 0};
    rt.anchorMax = {to, 1};
    rt.SetOffsets({0, 0}, {0, 0});
    const bool today = i == DiaryView::kDays - 1;

    SceneObject& bar = b.Node("Bar", day);
    RectTransform& bar_rt = B::Rt(bar);
    bar_rt.anchorMin = bar_rt.anchorMax = {0.5f, 0};
    bar_rt.pivot = {0.5f, 0};
    bar_rt.sizeDelta = {kBarWidth, 0};
    bar_rt.SetAnchoredPosition({0, kLabelBand + 4});
    Image& barImg = B::AddImage(bar, ImageShape::RoundedRect, today ? pal::kPeach : pal::kLavender, false);
    barImg.cornerRadius = kBarWidth / 2;
    view.bars.push_back(&barImg);

    SceneObject& dot = b.Node("Dot", day);
    RectTransform& drt = B::Rt(dot);
    drt.anchorMin = drt.anchorMax = {0.5f, 0};
    drt.sizeDelta = {kDot, kDot};
    drt.SetAnchoredPosition({0, kLabelBand + 4 + kDot / 2});
    view.dots.push_back(
        &B::AddImage(dot, ImageShape::Circle, Color{pal::kMist.r, pal::kMist.g, pal::kMist.b, 0.3f}, false));

    SceneObject& name = b.Node("Name", day);
    RectTransform& nrt = B::Rt(name);
    nrt.anchorMin = {0, 0};
    nrt.anchorMax = {1, 0};
    nrt.pivot = {0.5f, 0};
    nrt.SetOffsets({-2, 2}, {2, kLabelBand});
    // Small print on the chart: the brightest text colour, so the names read at 4.5:1 even where
    // the strokes of a CJK name are thinner than a pixel; today stands out in bold.
    Text& t = b.AddText(name, kDayType, pal::kMoon, TextAnchor::MiddleCenter, false);
    if (today) t.SetFontStyle(FontStyle::Bold);
    t.SetWrapping(false);
    t.SetText("");
    view.dayNames.push_back(&t);
  }
}

void BuildRecent(B& b, SceneObject& parent, DiaryView& view) {
  const Text& title = LineText(b, "Recent Title", parent, ids::kDiaryRecent, pal::kTypeSmall, pal::kMist);
  for (int i = 0; i < DiaryView::kRows; ++i) {
    SceneObject& row = b.Node("Row " + std::to_string(i + 1), parent);
    FixedHeight(row, kRowHeight);
    auto half = [&](const char* name, bool left) -> Text& {
      SceneObject& o = b.Node(name, row);
      RectTransform& rt = B::Rt(o);
      // The date takes the wider share; the length beside it is a number and a word.
      rt.anchorMin = {left ? 0.f : 0.34f, 0};
      rt.anchorMax = {left ? 0.72f : 1.f, 1};
      rt.SetOffsets({left ? 8.f : 0.f, 0}, {left ? 0.f : -8.f, 0});
      Text& t = b.AddText(o, pal::kTypeSmall, left ? pal::kMist : pal::kMoon,
                          left ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight, true);
      t.SetWrapping(false);
      t.SetText("");
      return t;
    };
    // A screen reader reads the latest sessions as a list under its title, each entry its date and
    // its length as the row shows them.
    Text& date = half("Date", true);
    Text& values = half("Values", false);
    date.reading = Text::Reading::Item;
    date.readIn = &title;
    values.reading = Text::Reading::Part;
    values.partOf = &date;
    view.rowDates.push_back(&date);
    view.rowValues.push_back(&values);
    view.rows.push_back(&row);
    // A hairline between rows, none under the last.
    if (i + 1 < DiaryView::kRows) {
      SceneObject& rule = b.Node("Rule", row);
      RectTransform& rrt = B::Rt(rule);
      rrt.anchorMin = {0, 0};
      rrt.anchorMax = {1, 0};
      rrt.SetOffsets({8, 0}, {-8, 1});
      B::AddImage(rule, ImageShape::Rect, Color{pal::kLine.r, pal::kLine.g, pal::kLine.b, 0.3f}, false);
    }
  }
}

}  // namespace

DiaryView& BuildDiaryPanel(B& b, SceneObject& column) {
  SceneObject& panel = b.Node("Diary", column);
  Column(panel, 14);
  auto& view = panel.AddComponent<DiaryView>();

  SceneObject& gap = b.Node("Gap", panel);
  FixedHeight(gap, 8);
  LineText(b, "Diary Title", panel, ids::kDiaryTitle, pal::kTypeHeading, pal::kMoon);

  Text& empty = LineText(b, "Diary Empty", panel, ids::kDiaryEmpty, pal::kTypeSmall, pal::kMist);
  view.emptyLine = &empty.object();

  SceneObject& filled = b.Node("Diary Filled", panel);
  Column(filled, 10);
  view.filled = &filled;
  view.fortnightText = &LineText(b, "Fortnight", filled, nullptr, pal::kTypeSmall, pal::kMist);
  BuildChart(b, filled, view);
  SceneObject& gap2 = b.Node("Gap", filled);
  FixedHeight(gap2, 6);
  BuildRecent(b, filled, view);

  // An empty diary has nothing to export: the button comes with the first session.
  Button& exportButton = b.MakeButton("Export Button", filled, ids::kDiaryExport, 0, 60, 0, 0);
  FixedHeight(exportButton.object(), 60);
  B::PadHit(exportButton.object(), 5, 5);  // half the column's spacing
  exportButton.onClick.AddListener([&view] { view.OnExportTapped(); });
  // The answer has its place before it is given (two lines), so the buttons below never move
  // under a finger that is about to tap them.
  view.exportStatus = &LineText(b, "Export Status", filled, nullptr, pal::kTypeSmall, pal::kMist);
  FixedHeight(view.exportStatus->object(), kExportAnswerHeight);
  return view;
}

}  // namespace lull
