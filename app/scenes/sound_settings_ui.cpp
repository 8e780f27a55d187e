/*
 * Builds the card's two sound rows and wires them to one SoundSettings component. Each row is a
 * band on the card whose horizontal layout group holds a caption and a control: a slider for the
 * volume, a segmented choice for the pace cues. The component goes on the volume row once both
 * controls exist, receives pointers to them and to the caller's cues, and is then called by their
 * change callbacks.
 */
#include "app/scenes/sound_settings_ui.h"

#include "app/scenes/palette.h"
#include "app/scenes/segmented_choice.h"
#include "app/scenes/sound_settings.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "localization/fit_width.h"
#include "localization/ui_localizer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/hide_if_negative_size.h"

namespace lull {

namespace pal = palette;
using B = UiBuilder;

namespace {

constexpr float kMinSlider = 88;  // the slider keeps at least this much on the narrowest screen

}  // namespace

SoundSettings& BuildSoundSettings(B& b, SceneObject& card, float top, PaceCues& cues) {
  using Row = SoundSettingsRow;
  SceneObject& row = b.Node("Sound", card);
  B::TopBand(row, top, Row::kVolumeHeight, pal::kCardPadding, pal::kCardPadding);
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 12;
  group.childAlignment = TextAnchor::MiddleLeft;
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
  group.childControlHeight = false;  // each child keeps its own height, centred on the row

  SceneObject& caption = b.Node("Caption", row);
  // The group leaves heights alone, so the caption has to bring the row's full height itself.
  B::Rt(caption).sizeDelta = {0, Row::kVolumeHeight};
  Text& captionText = b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, true);
  captionText.SetWrapping(false);
  b.Localize(captionText, ids::kVolume);
  caption.AddComponent<LayoutElement>();
  caption.AddComponent<FitWidth>().keyLookUp.emplace_back(ids::kVolume);

  SceneObject* fill = nullptr;
  Slider& slider = b.MakeSlider("Volume Slider", row, 0, Row::kVolumeHeight, 0, 0, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  slider.caption = &captionText;
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  auto& sliderSize = slider.object().AddComponent<LayoutElement>();
  sliderSize.flexibleWidth = 1;
  // The slider takes the width the caption leaves over, but never asks for less than this minimum.
  sliderSize.minWidth = kMinSlider;
  // Into the rule above and the gap below, so the thin row is finger-high (the cue options pad
  // below, into the card's bottom padding).
  B::PadHit(slider.object(), 12, 8.8f);

  // The pace cues: the caption, then the three options sharing the rest of the width.
  SceneObject& cuesRow = b.Node("Cues", card);
  // Bands are placed by negative offsets, so each step down is subtracted. With top at -100 this
  // row starts at -100 - 44 - 13 = -157 and ends at -213, which is kHeight (113) below top.
  B::TopBand(cuesRow, top - Row::kVolumeHeight - Row::kCuesGap, Row::kCuesHeight, pal::kCardPadding, pal::kCardPadding);
  auto& cuesGroup = cuesRow.AddComponent<HorizontalLayoutGroup>();
  cuesGroup.spacing = 12;
  cuesGroup.childForceExpandWidth = false;
  cuesGroup.childControlHeight = true;
  SceneObject& cuesCaption = b.Node("Caption", cuesRow);
  b.Localize(b.AddText(cuesCaption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, true), ids::kPaceCuesCaption);
  cuesCaption.GetComponent<Text>()->SetWrapping(false);
  cuesCaption.AddComponent<LayoutElement>();
  auto& captionFit = cuesCaption.AddComponent<FitWidth>();
  captionFit.keyLookUp.emplace_back(ids::kPaceCuesCaption);
  captionFit.minimum = FitWidth::Minimum::Whole;  // one line; the options give way
  SegmentedChoice& choice =
      BuildSegmentedChoice(b, cuesRow, 0, Row::kCuesHeight, 0, 0,
                           {SoundSettings::kModeIds[0], SoundSettings::kModeIds[1], SoundSettings::kModeIds[2]});
  choice.SetCaption(*cuesCaption.GetComponent<Text>());
  auto& choiceSize = choice.object().AddComponent<LayoutElement>();
  choiceSize.flexibleWidth = 1;
  // The slider's press area reaches 12 units down into the 13-unit gap and the options reach 0.5
  // up, together 12.5, so the two areas do not overlap. Raising either padding by more than 0.5
  // would make them meet.
  for (Image* option : choice.segments) B::PadHit(option->object(), 9, 0.5f, 1.5f);

  auto& settings = row.AddComponent<SoundSettings>();
  // All three pointers are set before the callbacks are bound, so a callback cannot find the
  // component half filled. The slider's range was also set earlier, so setting it cannot reach
  // OnVolumeChange.
  settings.volumeSlider = &slider;
  settings.paceCuesChoice = &choice;
  settings.cues = &cues;
  // The callbacks keep this raw pointer, so the component has to live as long as the slider and
  // the choice can still report changes.
  SoundSettings* s = &settings;
  slider.onValueChanged.AddListener([s](float v) { s->OnVolumeChange(v); });
  choice.onChoose = [s](int mode) { s->OnPaceCuesChange(mode); };
  return settings;
}

}  // namespace lull
