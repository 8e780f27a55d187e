// Shows a set of texts in the alternate face of the loaded language when its file asks for it
// ("id_use_alternate_font" is "true"), and in the main font otherwise, keeping each text's own size
// (UILocalizer's switch sets one size for all, which these texts do not share). As a localization
// layout it runs after every parse, so the font follows the table whatever the load's outcome; when
// it changes a font it has the other layouts measure again, since they may have run before it.
//
// Public surface: AlternateFontSwitch (texts, DoLayout).
#pragma once

#include <vector>

#include "localization/localization_layout.h"

namespace lull {

class Text;

class AlternateFontSwitch : public LocalizationLayout {
  LULL_COMPONENT(AlternateFontSwitch)
 public:
  // The texts that follow the language's font. Not owned; they live in this component's scene.
  std::vector<Text*> texts;

  void DoLayout() override;
};

}  // namespace lull
