// Puts the text of one string id into the Text element on its object, and optionally hides the
// graphics below it while the id has no text, switches to the alternate font for the languages that
// ask for it ("id_use_alternate_font") and shows the text in upper case.
//
// Public surface: UILocalizer (required, hideIfEmpty, key, alternateFont, capitalizeText,
// UpdateLocalization, changeFont, kAlternateFontSize).
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace lull {

class Font;
class Graphic;

class UILocalizer : public Component {
  LULL_COMPONENT(UILocalizer)
 public:
  // Font size (canvas units) the alternate font is shown at.
  static constexpr int kAlternateFontSize = 75;

  bool required = true;                 // a missing text is an error of the load
  bool hideIfEmpty = false;             // missing text: graphics on this object and below switch off
  std::string key;                      // the string id shown
  const Font* alternateFont = nullptr;  // used when the file says so; null: never switch. Not owned.
  bool capitalizeText = false;          // show the text in upper case

  // Applies the current text of `key`. Returns "Key not found: \"<key>\"" when the text is missing
  // (empty, or equal to the key) and `required` is set; otherwise an empty string.
  std::string UpdateLocalization();
  // Font ← alternateFont, size ← kAlternateFontSize. Nothing switches back.
  void changeFont();

  void OnStart() override;
  void Inspect(Inspector& in) override;

 private:
  void SetGraphicsEnabled(bool on);
  std::vector<Graphic*> graphics_;  // scratch for the walk below this object
};

}  // namespace lull
