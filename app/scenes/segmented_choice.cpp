/*
 * Builds a row of buttons from string ids and keeps one index as the choice. The builder fills the
 * grounds and the labels in step, so the same index addresses an option's ground, its text and its
 * tap. A tap goes through Choose, which runs the callback and then marks the option, while code
 * that only mirrors a value calls Show. Leaving an option out deactivates its segment without
 * removing it, so the other indexes do not shift.
 */
#include "app/scenes/segmented_choice.h"

#include <nlohmann/json.hpp>

#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "localization/fit_width.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace pal = palette;

namespace {

constexpr Color kIdle{pal::kButton.r, pal::kButton.g, pal::kButton.b, 0.28f};
constexpr float kGap = 4;            // canvas units between segments
constexpr float kLabelPadding = 10;  // a label to its segment's ends
// With the gaps' halves a finger's width (9 mm) on a phone held upright: 48 CSS px of 844.
constexpr float kMinWidth = 62;
constexpr int kType = pal::kTypeSmall - 2;

}  // namespace

// Repaints every segment, which also clears the previous mark. An index that matches no segment,
// such as -1, is still stored and leaves all of them idle.
void SegmentedChoice::Show(int index) {
  chosen_ = index;
  for (size_t i = 0; i < segments.size(); ++i) {
    const bool on = static_cast<int>(i) == index;
    if (segments[i]) segments[i]->SetColor(on ? pal::kChosen : kIdle);
    if (i < labels.size() && labels[i]) labels[i]->SetColor(on ? pal::kMoon : pal::kMist);
  }
}

// An index out of range is ignored. Hiding the chosen option leaves chosen() as it was, so the
// caller has to mark another one.
void SegmentedChoice::SetOptionShown(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(segments.size()) || !segments[static_cast<size_t>(index)]) return;
  segments[static_cast<size_t>(index)]->object().SetActive(shown);
}

bool SegmentedChoice::optionShown(int index) const {
  if (index < 0 || index >= static_cast<int>(segments.size()) || !segments[static_cast<size_t>(index)]) return false;
  return segments[static_cast<size_t>(index)]->object().activeSelf();
}

// The callback runs before the mark moves, so on entry it still finds the previous option in
// chosen(). A Show made inside it is overwritten by the one that follows.
void SegmentedChoice::Choose(int index) {
  if (onChoose) onChoose(index);
  Show(index);
}

void SegmentedChoice::Inspect(Inspector& in) {
  in.Property("chosen", chosen_);
  in.Handler("Choose", [this](const nlohmann::json& a) { Choose(a.at(0).get<int>()); });
  in.Handler("SetOptionShown",
             [this](const nlohmann::json& a) { SetOptionShown(a.at(0).get<int>(), a.at(1).get<bool>()); });
}

SegmentedChoice& BuildSegmentedChoice(UiBuilder& b, SceneObject& parent, float top, float height, float left,
                                      float right, std::initializer_list<const char*> keys) {
  SceneObject& row = b.Node("Choice", parent);
  UiBuilder::TopBand(row, top, height, left, right);
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.spacing = kGap;
  group.childForceExpandWidth = true;
  group.childControlWidth = true;
  group.childControlHeight = true;
  auto& choice = row.AddComponent<SegmentedChoice>();
  int index = 0;
  for (const char* key : keys) {
    SceneObject& segment = b.Node("Option " + std::to_string(index + 1), row);
    Image& bg = UiBuilder::AddImage(segment, ImageShape::RoundedRect, kIdle, true);
    // The radius follows the row's height: a row 40 units high gets corners of 12.
    bg.cornerRadius = height * 0.3f;
    auto& size = segment.AddComponent<LayoutElement>();
    size.flexibleWidth = 1;
    size.minWidth = kMinWidth;
    Button& button = segment.AddComponent<Button>();
    button.targetGraphic = &bg;
    // Each segment takes its label's width in the loaded language and an equal share of what is
    // left; a row too narrow for all squeezes the long labels down to their longest word, so they
    // wrap between words inside their own segment.
    auto& inner = segment.AddComponent<HorizontalLayoutGroup>();
    inner.padding = {kLabelPadding, kLabelPadding, 0, 0};
    inner.childForceExpandWidth = true;
    inner.childControlHeight = true;
    SceneObject& label = b.Node("Label", segment);
    Text& t = b.AddText(label, kType, pal::kMist, TextAnchor::MiddleCenter, true);
    b.Localize(t, key);
    label.AddComponent<LayoutElement>().flexibleWidth = 1;
    auto& fit = label.AddComponent<FitWidth>();
    fit.keyLookUp.emplace_back(key);
    fit.minimum = FitWidth::Minimum::LongestWord;
    choice.segments.push_back(&bg);
    // Both lists grow once per key; Show relies on equal positions to colour a label with its
    // ground.
    choice.labels.push_back(&t);
    SegmentedChoice* c = &choice;
    // The index is captured by value, so each button keeps its own number while the loop counts
    // on.
    button.onClick.AddListener([c, index] { c->Choose(index); });
    ++index;
  }
  // Nothing is marked yet: chosen() is -1 until the caller uses Show.
  return choice;
}

}  // namespace lull
