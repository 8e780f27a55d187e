/*
 * Loads the scene at index menuScene when Escape goes down; the inspector's OnBack handler takes
 * the same path without a key press.
 */
#include "app/scenes/back_to_menu.h"

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

void BackToMenu::OnBack() { engine().LoadScene(menuScene); }

void BackToMenu::OnFrame() {
  if (engine().input().GetKeyDown(Key::Escape)) OnBack();
}

void BackToMenu::Inspect(Inspector& in) {
  in.Field("menuScene", menuScene);
  in.Handler("OnBack", [this](const nlohmann::json&) { OnBack(); });
}

}  // namespace lull
