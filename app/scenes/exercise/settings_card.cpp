// The settings card on the menu page: difficulty, session length and its explanation, the guided
// instructions switch, the sound row (volume and pace cues) and the row that opens "More settings".
// Its rows and their heights: menu_page_layout.h (kCardRows); a new control is a row there and its
// lines here, in the card's order.
#include "app/scenes/exercise/exercise_parts.h"
#include "platform/ui/button.h"
#include "app/scenes/exercise/menu_page_layout.h"
#include "app/scenes/more_settings_ui.h"
#include "app/scenes/sound_settings_ui.h"
#include "app/string_ids.h"
#include "localization/fit_width.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/hide_if_negative_size.h"
#include "ui/scale_animation.h"
#include "ui/ui_flow.h"

namespace lull::exercise {

namespace {

// A row of a caption on the left and a value on the right whose width fits the widest of the
// value's possible texts in the loaded language (FitWidth), so the caption gets the rest.
Text& CaptionValueRow(B& b, SceneObject& card, const char* name, const char* captionKey, float top, float height,
                      std::initializer_list<const char*> valueKeys, const Text*& captionOut) {
  SceneObject& row = b.Node(name, card);
  B::TopBand(row, top, height, pal::kCardPadding, pal::kCardPadding);
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.spacing = 16;
  h.childForceExpandWidth = false;
  h.childControlHeight = true;

  SceneObject& caption = b.Node("Caption", row);
  Text& c = b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, true);
  b.Localize(c, captionKey);
  captionOut = &c;
  caption.AddComponent<LayoutElement>().flexibleWidth = 1;

  SceneObject& value = b.Node("Value", row);
  Text& v = b.AddText(value, pal::kTypeRow, pal::kPeachText, TextAnchor::MiddleRight, true);
  v.SetWrapping(false);
  value.AddComponent<LayoutElement>();
  auto& fit = value.AddComponent<FitWidth>();
  for (const char* k : valueKeys) fit.keyLookUp.emplace_back(k);
  return v;
}

}  // namespace

void BuildSettingsCard(B& b, SceneObject& intro, float top, Refs& r) {
  const auto row = [](CardRow band) { return TopOf(kCardRows, band); };
  const auto height = [](CardRow band) { return kCardRows[band].height; };
  SceneObject& card = b.Node("Settings", intro);
  B::TopBand(card, top, kCardHeight, pal::kCardMargin, pal::kCardMargin);
  Image& bg = B::AddImage(card, ImageShape::RoundedRect, pal::kCard, true);
  bg.cornerRadius = 28;

  const float pad = pal::kCardPadding;
  const Text* caption = nullptr;
  r.difficultyName =
      &CaptionValueRow(b, card, "Difficulty", ids::kDifficulty, row(kDifficultyRow), height(kDifficultyRow),
                       {ids::kDifficultyEasy, ids::kDifficultyMedium, ids::kDifficultyHard}, caption);
  SceneObject* fill = nullptr;
  r.difficultySlider =
      &b.MakeSlider("Difficulty Slider", card, row(kDifficultySlider), height(kDifficultySlider), pad, pad, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  r.difficultySlider->caption = caption;
  r.difficultySlider->valueCaption = r.difficultyName;
  // Each control takes presses from the free space around it, up to its neighbours' (the rows'
  // gaps and captions: menu_page_layout.h), so every one is finger-sized.
  B::PadHit(r.difficultySlider->object(), 1, 21);

  r.durationValue = &CaptionValueRow(b, card, "Duration", ids::kDuration, row(kDurationRow), height(kDurationRow),
                                     {"30 id_minutes_count_other", "30 id_minutes_count_many",
                                      "22 id_minutes_count_few", "21 id_minutes_count_one", ids::kNoLimit},
                                     caption);
  r.durationSlider =
      &b.MakeSlider("Duration Slider", card, row(kDurationSlider), height(kDurationSlider), pad, pad, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  r.durationSlider->caption = caption;
  r.durationSlider->valueCaption = r.durationValue;
  r.durationSlider->minValue = 1;
  r.durationSlider->maxValue = UIFlow::kUnlimitedMinutes;  // the last step means no limit
  r.durationSlider->wholeNumbers = true;
  B::PadHit(r.durationSlider->object(), 1, 21);  // the explanation below takes its own presses
  r.durationPop = &r.durationValue->object().AddComponent<ScaleAnimation>();
  r.durationPop->startScale = 0.85f;

  // The two explanations share one place; the screen flow cross-fades them with the setting.
  const float infoTop = row(kDurationInfo), infoHeight = height(kDurationInfo);
  r.durationOnInfo = &ColumnText(b, "Duration On Info", card, ids::kDurationOnInfo, infoTop, infoHeight,
                                 pal::kTypeSmall, pal::kMist, TextAnchor::MiddleCenter, true, pad);
  r.durationOffInfo = &ColumnText(b, "Duration Off Info", card, ids::kDurationOffInfo, infoTop, infoHeight,
                                  pal::kTypeSmall, pal::kMist, TextAnchor::MiddleCenter, true, pad);

  SceneObject& rule = b.Node("Rule", card);
  B::TopBand(rule, row(kRule), height(kRule), pad, pad);
  B::AddImage(rule, ImageShape::Rect, pal::kLine, false);
  rule.AddComponent<HideIfNegativeSize>();

  const float toggleTop = row(kInstructionsRow), toggleHeight = height(kInstructionsRow);
  Text& label = ColumnText(b, "Instructions Label", card, ids::kInstructions, toggleTop, toggleHeight, pal::kTypeRow,
                           pal::kMoon, TextAnchor::MiddleLeft, true, pad);
  B::TopBand(label.object(), toggleTop, toggleHeight, pad, pad + 100);
  SceneObject* check = nullptr;
  r.instructionsToggle = &b.MakeToggle("Instructions Toggle", card, toggleTop, toggleHeight, pad - 8, &check);
  r.instructionsToggle->caption = &label;
  // The switch's track is 40 units of a 46-unit band: its clear area gives up the bottom of the
  // band to the volume slider below and takes the gap above instead.
  B::PadHit(r.instructionsToggle->object(), -3, 22.5f, 8);
  r.checkPop = &check->AddComponent<ScaleAnimation>();
  r.checkPop->startScale = 0.8f;

  SceneObject& soundRule = b.Node("Sound Rule", card);
  B::TopBand(soundRule, row(kSoundRule), height(kSoundRule), pad, pad);
  B::AddImage(soundRule, ImageShape::Rect, pal::kLine, false);
  soundRule.AddComponent<HideIfNegativeSize>();
  BuildSoundSettings(b, card, row(kSoundRow), *r.paceCues);
  SceneObject& moreRule = b.Node("More Rule", card);
  B::TopBand(moreRule, row(kMoreRule), height(kMoreRule), pad, pad);
  B::AddImage(moreRule, ImageShape::Rect, pal::kLine, false);
  moreRule.AddComponent<HideIfNegativeSize>();
  r.moreSettingsButton = &BuildMoreSettingsRow(b, card, row(kMoreRow));
  // Its band is clear: its presses start a little below its top, leaving the cue options room,
  // and run on below the card's edge.
  B::PadHit(r.moreSettingsButton->object(), 23, -5.5f);
}

}  // namespace lull::exercise
