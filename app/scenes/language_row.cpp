/*
 * Fills the row with a stretched caption and a fixed-size pill at the right edge, then puts the
 * LanguageSetting on the pill and connects the button to it. The setting receives the label, which
 * gets no text here.
 */
#include "app/scenes/language_row.h"

#include "app/scenes/palette.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "localization/language_setting.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace pal = palette;
using B = UiBuilder;

namespace {

constexpr float kPillWidth = 190, kPillHeight = 40;  // canvas units; the widest name is about 120

}  // namespace

// The last two parameters go unused; they are there to match the build function type of
// MoreSettingsEntry.
void BuildLanguageRow(B& b, SceneObject& row, MoreSettings&, const MoreSettingsParts&) {
  SceneObject& captionObj = b.Node("Caption", row);
  B::Fill(captionObj);
  // Ends the caption 202 units before the right edge: the pill's 190 and a gap of 12.
  B::Rt(captionObj).SetOffsets({0, 0}, {-(kPillWidth + 12), 0});
  Text& caption = b.AddText(captionObj, pal::kTypeRow, pal::kMoon, TextAnchor::MiddleLeft);
  b.Localize(caption, ids::kLanguage);

  SceneObject& pill = b.Node("Language Button", row);
  RectTransform& rt = B::Rt(pill);
  rt.anchorMin = rt.anchorMax = {1, 0.5f};
  // With the pivot on the right edge too, a wider pill would grow leftwards.
  rt.pivot = {1, 0.5f};
  rt.sizeDelta = {kPillWidth, kPillHeight};
  rt.SetAnchoredPosition({0, 0});
  Image& bg = B::AddImage(pill, ImageShape::RoundedRect, pal::kButton, true);
  // Half the height, 20 units, makes the ends full half circles.
  bg.cornerRadius = kPillHeight * 0.5f;
  Button& button = pill.AddComponent<Button>();
  button.targetGraphic = &bg;
  // The band's height and the caption's side take its presses.
  B::PadHit(pill, (LanguageRow::kHeight - kPillHeight) / 2, (LanguageRow::kHeight - kPillHeight) / 2, 8);
  SceneObject& labelObj = b.Node("Label", pill);
  B::Fill(labelObj, 4);
  Text& label = b.AddText(labelObj, pal::kTypeSmall, pal::kMoon, TextAnchor::MiddleCenter);
  label.SetWrapping(false);

  auto& setting = pill.AddComponent<LanguageSetting>();
  setting.label = &label;
  // Captured by value, so the listener holds no reference to a local after this function returns.
  LanguageSetting* s = &setting;
  button.onClick.AddListener([s] { s->OnLanguageNext(); });
}

}  // namespace lull
