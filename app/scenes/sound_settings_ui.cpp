#include "app/scenes/sound_settings_ui.h"

#include "app/scenes/palette.h"
#include "app/scenes/sound_settings.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "localization/fit_width.h"
#include "localization/ui_localizer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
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

constexpr float kPill = 38;         // the cue button's height
constexpr float kPillPadding = 12;  // text to the pill's ends
constexpr int kPillType = pal::kTypeSmall - 2;
constexpr float kMinSlider = 88;  // the slider keeps at least this much on the narrowest screen

}  // namespace

SoundSettings& BuildSoundSettings(B& b, SceneObject& card, float top, PaceCues& cues) {
  constexpr float h = SoundSettingsRow::kHeight;
  SceneObject& row = b.Node("Sound", card);
  B::TopBand(row, top, h, pal::kCardPadding, pal::kCardPadding);
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 12;
  group.childAlignment = TextAnchor::MiddleLeft;
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
  group.childControlHeight = false;  // each child keeps its own height, centred on the row

  SceneObject& caption = b.Node("Caption", row);
  B::Rt(caption).sizeDelta = {0, h};
  Text& captionText = b.AddText(caption, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft, true);
  captionText.SetWrapping(false);
  b.Localize(captionText, ids::kVolume);
  caption.AddComponent<LayoutElement>();
  caption.AddComponent<FitWidth>().keyLookUp.emplace_back(ids::kVolume);

  SceneObject* fill = nullptr;
  Slider& slider = b.MakeSlider("Volume Slider", row, 0, h, 0, 0, &fill);
  fill->AddComponent<HideIfNegativeSize>();
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  auto& sliderSize = slider.object().AddComponent<LayoutElement>();
  sliderSize.flexibleWidth = 1;
  sliderSize.minWidth = kMinSlider;
  B::PadHit(slider.object(), 4, 5);

  SceneObject& pill = b.Node("Pace Cues Button", row);
  B::Rt(pill).sizeDelta = {0, kPill};
  Image& bg = B::AddImage(pill, ImageShape::RoundedRect, pal::kButton, true);
  bg.cornerRadius = kPill * 0.5f;
  Button& button = pill.AddComponent<Button>();
  button.targetGraphic = &bg;
  B::PadHit(pill, 13, 14, 6);
  auto& inner = pill.AddComponent<HorizontalLayoutGroup>();
  inner.padding = {kPillPadding, kPillPadding, 0, 0};
  inner.childForceExpandWidth = false;
  SceneObject& label = b.Node("Label", pill);
  Text& text = b.AddText(label, kPillType, pal::kMoon, TextAnchor::MiddleCenter);
  text.SetWrapping(false);
  UILocalizer& localizer = b.Localize(text, SoundSettings::kModeIds[1]);
  label.AddComponent<LayoutElement>();
  auto& fit = label.AddComponent<FitWidth>();
  for (const char* id : SoundSettings::kModeIds) fit.keyLookUp.emplace_back(id);

  auto& settings = row.AddComponent<SoundSettings>();
  settings.volumeSlider = &slider;
  settings.paceCuesLabel = &localizer;
  settings.cues = &cues;
  SoundSettings* s = &settings;
  slider.onValueChanged.AddListener([s](float v) { s->OnVolumeChange(v); });
  button.onClick.AddListener([s] { s->OnPaceCuesNext(); });
  return settings;
}

}  // namespace lull
