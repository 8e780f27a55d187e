#include "localization/alternate_font_switch.h"

#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"

namespace lull {

void AlternateFontSwitch::DoLayout() {
  LocalizationManager* manager = LocalizationManager::Of(engine());
  if (!manager) return;
  const FontLibrary& fonts = engine().System<FontLibrary>();
  const Font* font = nullptr;  // the main font
  if (manager->GetBool("id_use_alternate_font")) {
    font = &fonts.ForLanguage(manager->language());
    // A language without a face of its own that still asks for the alternate takes the CJK one.
    if (font == &fonts.main()) font = &fonts.alternate();
  }
  bool changed = false;
  for (Text* t : texts) {
    if (t->font() == font) continue;
    t->SetFont(font);
    changed = true;
  }
  if (!changed) return;
  // Local: a second switch re-run from here re-runs this one, which then changes nothing.
  std::vector<LocalizationLayout*> layouts;
  object().scene().FindComponents(layouts, true);
  for (LocalizationLayout* l : layouts)
    if (l != this) l->DoLayout();
}

}  // namespace lull
