/*
 * Creates the canvas, the string table and the bottom-edge buttons in the caller's scene and
 * returns references for further wiring. The font switch goes onto the string table's own object,
 * so AddLocalization has to run first.
 */
#include "app/scenes/float_rhythm_ui.h"

#include <utility>

#include "app/scenes/back_to_menu.h"
#include "app/scenes/ui_builder.h"
#include "app/string_ids.h"
#include "localization/alternate_font_switch.h"
#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull::floatrhythm {

SceneObject& AddCanvas(Scene& scene) {
  SceneObject& o = scene.CreateObject("Canvas");
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>();
  return o;
}

LocalizationManager& AddLocalization(Scene& scene) {
  return scene.CreateObject("Services").AddComponent<LocalizationManager>();
}

void FollowAlternateFont(LocalizationManager& localization, std::vector<Text*> texts) {
  localization.object().AddComponent<AlternateFontSwitch>().texts = std::move(texts);
}

Button& BottomButton(UiBuilder& ui, const char* name, SceneObject& parent, const char* key, float bottom, Vec2 size) {
  Button& b = ui.MakeButton(name, parent, key, 0, size.y, 0, 0);
  RectTransform& rt = UiBuilder::Rt(b.object());
  // Anchor and pivot both sit at the bottom centre, so the position below measures from the
  // parent's bottom edge to the button's: bottom 44 with height 76 covers 44 to 120.
  rt.anchorMin = rt.anchorMax = {0.5f, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = size;
  rt.SetAnchoredPosition({0, bottom});
  return b;
}

Button& MenuButton(UiBuilder& ui, SceneObject& parent, BackToMenu& back, float bottom, Vec2 size) {
  Button& b = BottomButton(ui, "Menu Button", parent, ids::kBackToMenu, bottom, size);
  // The listener keeps this address, so the BackToMenu component has to live as long as the button
  // can be clicked.
  BackToMenu* to = &back;
  b.onClick.AddListener([to] { to->OnBack(); });
  return b;
}

}  // namespace lull::floatrhythm
