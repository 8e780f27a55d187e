/*
 * Shows or hides the surrounding parts each late frame by whether the form has an address, and
 * without one hides the form's own controls too.
 */
#include "app/scenes/newsletter_offer.h"

#include "newsletter/newsletter_controller.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace lull {

namespace {
void Show(SceneObject* o, bool on) {
  // Calls SetActive only on a change, so repeating this every frame is harmless.
  if (o && o->activeSelf() != on) o->SetActive(on);
}
template <class C> void Hide(C* c) {
  if (c) Show(&c->object(), false);
}
}  // namespace

bool NewsletterOffer::offered() const { return form && !form->url.empty(); }

void NewsletterOffer::OnLateFrame() {
  const bool on = offered();
  for (SceneObject* p : parts) Show(p, on);
  // With an address, the form's controls are left as they are.
  if (on || !form) return;
  Hide(form->inputField);
  Hide(form->signUpButton);
  Hide(form->confirmationText);
}

void NewsletterOffer::Inspect(Inspector& in) {
  in.Field("form", form);
  in.Property("offered", offered());
}

}  // namespace lull
