/*
 * Keeps a label naming the current language and lets the player change that language. Current
 * supplies the language to compare and show, and shown_ remembers what the label names, so
 * OnLateFrame refreshes on a difference only. OnLanguageNext picks a name and goes through
 * OnLanguageChange, so a press and a named choice are checked, stored and loaded alike.
 */
#include "localization/language_setting.h"

#include <string>

#include "localization/localization_manager.h"
#include "localization/shipped_languages.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/services/settings_store.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

SystemLanguage Current(Engine& e) {
  LocalizationManager* m = LocalizationManager::Of(e);
  // Until a manager can be found, the device's language stands in.
  return ShownLanguage(m ? m->language() : e.device().systemLanguage);
}

}  // namespace

void LanguageSetting::OnActivate() { Refresh(); }

void LanguageSetting::Refresh() {
  shown_ = Current(engine());
  if (label) label->SetText(NativeName(shown_));
}

void LanguageSetting::OnLateFrame() {
  if (Current(engine()) != shown_) Refresh();
}

void LanguageSetting::OnLanguageNext() {
  const SystemLanguage now = Current(engine());
  size_t i = 0;
  while (i < kShippedLanguages.size() && kShippedLanguages[i].language != now) ++i;
  // The last language wraps to the first, and so does one not in the list, since i then equals the
  // size.
  const size_t next = i + 1 < kShippedLanguages.size() ? i + 1 : 0;
  OnLanguageChange(ToString(kShippedLanguages[next].language));
}

void LanguageSetting::OnLanguageChange(std::string_view name) {
  std::optional<SystemLanguage> l = SystemLanguageFromString(name);
  if (!l || !IsShipped(*l)) {
    engine().log().Write("Language: no texts in \"" + std::string(name) + "\"; the language stays");
    return;
  }
  // Stored even without a manager; one that loads later reads this key.
  engine().settings().SetString(LocalizationManager::keyLanguage, ToString(*l));
  if (LocalizationManager* m = LocalizationManager::Of(engine())) m->SwitchLanguage(*l);
  Refresh();
}

void LanguageSetting::Inspect(Inspector& in) {
  in.Property("language", std::string(ToString(Current(engine()))));
  in.Handler("OnLanguageNext", [this](const nlohmann::json&) { OnLanguageNext(); });
  in.Handler("OnLanguageChange", [this](const nlohmann::json& a) { OnLanguageChange(a.at(0).get<std::string>()); });
}

}  // namespace lull
