/*
 * Works out whether a control may be used from its own switch and the canvas groups above it, and
 * pushes the matching tint to its graphic on press, release, activation, deactivation and every
 * late frame, so a group switched off higher up shows without a notification.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace lull {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the control's own object, so a group beside it counts too. A disabled group
  // is passed over together with its ignoreParentGroups.
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

void Selectable::Select() {
  if (isActiveAndEnabled()) engine().System<UiSystem>().SetSelectedGameObject(&object());
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  if (!targetGraphic) return;
  targetGraphic->SetTint(!IsInteractable() ? colors.disabledColor
                         : pressed_        ? colors.pressedColor
                                           : colors.normalColor);
}

void Selectable::OnActivate() { UpdateTint(); }

void Selectable::OnDeactivate() {
  pressed_ = false;
  UpdateTint();
  // The UI system keeps plain pointers to handlers, so it has to drop this one here.
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->Forget(this);
}

void Selectable::OnLateFrame() { UpdateTint(); }

void Selectable::Inspect(Inspector& in) {
  in.Field("interactable", interactable);
  in.Property("isPressed", pressed_);
}

}  // namespace lull
