#include "app/scenes/newsletter_feedback.h"

#include "localization/localization_manager.h"
#include "localization/ui_localizer.h"
#include "newsletter/newsletter_controller.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

void Show(Component* c, bool on) {
  if (c && c->object().activeSelf() != on) c->object().SetActive(on);
}

}  // namespace

void NewsletterFeedback::OnLateFrame() {
  if (!form) return;
  const NewsletterState state = form->state();
  const bool failed = state == NewsletterState::Failed;
  // After a failure the form stays: the address is still in its field and one tap tries again.
  if (failed) {
    Show(form->inputField, true);
    Show(form->signUpButton, true);
  }
  if (static_cast<int>(state) != shownState_) {
    shownState_ = static_cast<int>(state);
    if (form->confirmationText) form->confirmationText->SetColor(failed ? failColor : okColor);
    if (buttonLabel) {
      buttonLabel->key = failed ? retryText : signUpText;
      buttonLabel->UpdateLocalization();
    }
  }

  // Something typed that is not an address yet: say what is expected (nothing while it is empty).
  if (!hint || !form->inputField) return;
  const std::string& typed = form->inputField->text();
  const bool wrong = form->inputField->object().activeInHierarchy() && !typed.empty() && form->signUpButton &&
                     !form->signUpButton->interactable;
  if (wrong == hintShown_) return;
  hintShown_ = wrong;
  if (!wrong) {
    hint->SetText("");
  } else if (LocalizationManager* loc = LocalizationManager::Of(engine())) {
    hint->SetText(loc->GetString(hintText));
  }
}

void NewsletterFeedback::Inspect(Inspector& in) {
  in.Field("signUpText", signUpText);
  in.Field("retryText", retryText);
  in.Field("hintText", hintText);
  in.Field("okColor", okColor);
  in.Field("failColor", failColor);
  in.Property("hintShown", hintShown_);
}

}  // namespace lull
