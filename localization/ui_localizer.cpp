/*
 * Pulls the text of one id from the scene's string table and pushes it into the Text on the same
 * object, adjusting visibility, case and font on the way. All of this runs through
 * UpdateLocalization, which can be repeated after the table changes. OnStart and the inspector
 * handler drop its error string.
 */
#include "localization/ui_localizer.h"

#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/text/utf8.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lull {

namespace {
constexpr const char* kUseAlternateFont = "id_use_alternate_font";
}

void UILocalizer::OnStart() { UpdateLocalization(); }

std::string UILocalizer::UpdateLocalization() {
  LocalizationManager* manager = LocalizationManager::Of(engine());
  if (!manager) return {};
  const std::string& text = manager->GetString(key);
  // GetString answers a miss with the id itself, so a real text identical to its key counts as
  // missing too.
  const bool missing = text.empty() || text == key;
  if (missing) {
    // Leaves before graphics or text are touched, so hideIfEmpty can hide something only while
    // required is false.
    if (required) return "Key not found: \"" + key + "\"";
    if (hideIfEmpty) SetGraphicsEnabled(false);
  } else if (hideIfEmpty) {
    SetGraphicsEnabled(true);
  }

  Text* element = GetComponent<Text>();
  if (!element) return {};
  if (capitalizeText) {
    std::string upper;
    utf8::AppendUpperCase(text, upper);
    element->SetText(upper);
  } else {
    element->SetText(text);
  }
  if (alternateFont && manager->GetBool(kUseAlternateFont)) changeFont();
  return {};
}

void UILocalizer::changeFont() {
  Text* element = GetComponent<Text>();
  if (!element) return;
  element->SetFont(alternateFont);
  element->SetFontSize(kAlternateFontSize);
}

void UILocalizer::SetGraphicsEnabled(bool on) {
  graphics_.clear();
  object().GetComponentsInChildren(graphics_, true);
  for (Graphic* g : graphics_) g->SetEnabled(on);
}

void UILocalizer::Inspect(Inspector& in) {
  in.Field("required", required);
  in.Field("hideIfEmpty", hideIfEmpty);
  in.Field("key", key);
  // The font by family name; writing a family the font library knows selects it, "" selects none.
  std::string family = alternateFont ? alternateFont->family() : std::string();
  const bool wasFound = in.found();
  in.Field("alternateFont", family);
  // Looks the font up only when the Field call above turned found() true, that is, when this field
  // was the one written.
  if (in.mode() == Inspector::Mode::Write && !wasFound && in.found() && in.error().empty()) {
    alternateFont = family.empty() ? nullptr : engine().System<FontLibrary>().Find(family);
  }
  in.Field("capitalizeText", capitalizeText);
  in.Handler("UpdateLocalization", [this](const nlohmann::json&) { UpdateLocalization(); });
}

}  // namespace lull
