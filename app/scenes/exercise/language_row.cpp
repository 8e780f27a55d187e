// The settings card's language row: its caption on the left and, on the right, a pill that names
// the language shown in that language; a press steps to the next one (LanguageSetting).
#include "app/scenes/exercise/exercise_parts.h"
#include "app/string_ids.h"
#include "localization/language_setting.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull::exercise {

namespace {

constexpr float kPillWidth = 190, kPillHeight = 38;  // canvas units; the widest name is about 120

}  // namespace

void BuildLanguageRow(B& b, SceneObject& card, float top, float height) {
  const float pad = pal::kCardPadding;
  Text& caption = ColumnText(b, "Language Label", card, ids::kLanguage, top, height, pal::kTypeRow, pal::kMoon,
                             TextAnchor::MiddleLeft, true, pad);
  B::TopBand(caption.object(), top, height, pad, pad + kPillWidth + 12);

  SceneObject& pill = b.Node("Language Button", card);
  RectTransform& rt = B::Rt(pill);
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.pivot = {1, 0.5f};
  rt.sizeDelta = {kPillWidth, kPillHeight};
  rt.SetAnchoredPosition({-pad, top - height * 0.5f});
  Image& bg = B::AddImage(pill, ImageShape::RoundedRect, pal::kButton, true);
  bg.cornerRadius = kPillHeight * 0.5f;
  Button& button = pill.AddComponent<Button>();
  button.targetGraphic = &bg;
  B::PadHit(pill, 20, 7, 6);
  SceneObject& labelObj = b.Node("Label", pill);
  B::Fill(labelObj, 4);
  Text& label = b.AddText(labelObj, pal::kTypeSmall, pal::kMoon, TextAnchor::MiddleCenter);
  label.SetWrapping(false);

  auto& setting = pill.AddComponent<LanguageSetting>();
  setting.label = &label;
  LanguageSetting* s = &setting;
  button.onClick.AddListener([s] { s->OnLanguageNext(); });
}

}  // namespace lull::exercise
