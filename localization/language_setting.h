// The language row of the More settings sheet: its label names the language shown, in that language
// ("Deutsch", "日本語"); a press steps to the next shipped language, stores the choice under
// LocalizationManager::keyLanguage and loads it at once (texts and fonts follow in a later frame).
// Public surface: label; OnLanguageNext(), OnLanguageChange(name); Refresh().
#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/device.h"

namespace lull {

class Text;

class LanguageSetting : public Component {
  LULL_COMPONENT(LanguageSetting)
 public:
  Text* label = nullptr;  // not owned; the language's own name

  // Bound to the row's button: the next language of kShippedLanguages, after the last the first.
  void OnLanguageNext();
  // Bound to code and scenarios: a language by its English name ("German"); another name is
  // logged and changes nothing.
  void OnLanguageChange(std::string_view name);
  // The label names the language loaded now.
  void Refresh();

  void OnActivate() override;
  // Follows a language loaded by anything else too (the manager may choose after this activates).
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  SystemLanguage shown_ = SystemLanguage::Unknown;  // the language the label names
};

}  // namespace lull
