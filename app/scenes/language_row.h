// The language row of the "More settings" sheet: its caption on the left and, on the right, a
// pill that names the language shown in that language; a press steps to the next one
// (LanguageSetting, on the pill).
// Surface: LanguageRow::kHeight; BuildLanguageRow(builder, row, more, parts).
#pragma once

namespace lull {

class MoreSettings;
class SceneObject;
class UiBuilder;
struct MoreSettingsParts;

struct LanguageRow {
  static constexpr float kHeight = 66;  // canvas units: 9 mm on a phone held upright
};

void BuildLanguageRow(UiBuilder& b, SceneObject& row, MoreSettings& more, const MoreSettingsParts& parts);

}  // namespace lull
