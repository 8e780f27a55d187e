/*
 * Sends pointer clicks, calls from code and the inspector's "Press" handler through Press(), whose
 * one check guards onClick.
 */
#include "platform/ui/button.h"

#include "platform/scene/inspector.h"

namespace lull {

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Inspect(Inspector& in) {
  Selectable::Inspect(in);
  in.Handler("Press", [this](const nlohmann::json&) { Press(); });
}

}  // namespace lull
