#include "newsletter/newsletter_controller.h"

#include <cctype>
#include <vector>

#include "core/shared_state.h"
#include "localization/localization_manager.h"
#include "platform/net/http_service.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

constexpr const char* kStateNames[] = {"Form", "Sending", "Thanked", "Failed"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void SetObjectActive(Component* c, bool on) {
  if (c != nullptr && c->object().activeSelf() != on) c->object().SetActive(on);
}

}  // namespace

NewsletterController::NewsletterController() : mailValidator(kAddressPattern) {}

bool NewsletterController::Matches(std::string_view text) const { return mailValidator.FullMatch(text); }

const std::string& NewsletterController::Localized(const std::string& id) const {
  LocalizationManager* strings = LocalizationManager::Of(engine());
  return strings != nullptr ? strings->GetString(id) : id;
}

void NewsletterController::ShowForm(bool on) {
  SetObjectActive(signUpButton, on);
  SetObjectActive(inputField, on);
}

void NewsletterController::ShowConfirmation(bool on) { SetObjectActive(confirmationText, on); }

void NewsletterController::OnStart() {
  ShowConfirmation(false);
  ShowForm(true);
  state_ = NewsletterState::Form;

  SettingsStore& settings = engine().settings();
  const std::string stored = settings.GetString(emailKey, "");
  if (!stored.empty()) {
    // Through SetText, so the field's change event (bound to ValidateInput) makes a restored valid
    // address tappable again.
    if (inputField != nullptr) inputField->SetText(stored);
    if (settings.GetInt(emailUploadedKey, 0) != 0) ConfigureForUploadedEmail();
  }
}

void NewsletterController::ConfigureForUploadedEmail() {
  ShowConfirmation(true);
  if (confirmationText != nullptr) confirmationText->SetText(Localized(thankYou));
  ShowForm(false);
  state_ = NewsletterState::Thanked;
}

void NewsletterController::OnFrame() {
  if (resetError) {
    const UIFlowState* flow = engine().singletons().Get<UIFlowState>();
    if (flow != nullptr && flow->showingMenu()) {
      resetError = false;
      ShowConfirmation(false);
      ShowForm(true);
      state_ = NewsletterState::Form;
    }
  }

  // A label set before the language file arrived still shows the bare id; look it up again until
  // the table has it. An id left empty by the scene is never looked up (it would miss every frame).
  if (confirmationText != nullptr) {
    const std::string& shown = confirmationText->text();
    if (!thankYou.empty() && shown == thankYou) {
      confirmationText->SetText(Localized(thankYou));
    } else if (!error.empty() && shown == error) {
      confirmationText->SetText(Localized(error));
    }
  }
}

void NewsletterController::ValidateInput() {
  if (signUpButton == nullptr || inputField == nullptr) return;
  signUpButton->interactable = Matches(inputField->text());
}

void NewsletterController::OnSignUpButtonTapped() {
  // The button is hidden while a request is pending; a tap from code must not start a second one.
  if (inputField == nullptr || isSending()) return;
  const std::string& email = inputField->text();
  if (!Matches(email)) return;

  ShowForm(false);
  engine().settings().SetString(emailKey, email);
  UploadEmail(email);
}

void NewsletterController::UploadEmail(const std::string& email) {
  state_ = NewsletterState::Sending;
  // Without a web endpoint there is nothing to wait for: fail now rather than send a request
  // that can only be refused.
  if (url.empty()) {
    Fail("Newsletter upload failed: no form endpoint is set");
    return;
  }
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    Fail("Newsletter upload failed: the form endpoint is not an http or https address");
    return;
  }

  HttpClient& client = engine().System<HttpService>().client();
  // The reply's body says nothing the form needs: once the server has answered with its status the
  // address has arrived, however long the page it sends back.
  request_ = client.PostForm(
      url, {{emailField, email}},
      [this](HttpResponse response) {
        request_ = 0;
        OnUploadDone(response);
      },
      HttpBody::Discard);
}

void NewsletterController::OnUploadDone(const HttpResponse& response) {
  if (!response.ok) {
    // The client's text names the transport failure or the status line, never the form's body,
    // so the address does not reach the crash reporter or the log.
    Fail(response.error.empty() ? std::string_view("Newsletter upload failed") : std::string_view(response.error));
    return;
  }
  engine().log().Write("Finished Uploading Email");
  engine().settings().SetInt(emailUploadedKey, 1);
  ShowConfirmation(true);
  if (confirmationText != nullptr) confirmationText->SetText(Localized(thankYou));
  ShowForm(false);
  state_ = NewsletterState::Thanked;
}

void NewsletterController::Fail(std::string_view errorText) {
  // The engine's crash reporter writes every report to the developer log as well.
  engine().crashReporter().NotifyError(errorText);
  ShowConfirmation(true);
  if (confirmationText != nullptr) confirmationText->SetText(Localized(error));
  engine().settings().SetInt(emailUploadedKey, 0);
  resetError = true;
  ShowForm(false);
  state_ = NewsletterState::Failed;
}

void NewsletterController::OnTeardown() {
  // The callback points at this component; it must never run after it is gone. FindSystem: a
  // teardown never creates the facility.
  if (request_ != 0) {
    if (HttpService* http = engine().FindSystem<HttpService>()) http->client().Cancel(request_);
    request_ = 0;
  }
}

void NewsletterController::Inspect(Inspector& in) {
  in.Field("signUpButton", signUpButton);
  in.Field("inputField", inputField);
  in.Field("confirmationText", confirmationText);
  in.Field("onlyShowInEnglish", onlyShowInEnglish);
  in.Field("url", url);
  in.Field("emailField", emailField);
  in.Field("thankYou", thankYou);
  in.Field("error", error);
  in.Field("emailKey", emailKey);
  in.Field("emailUploadedKey", emailUploadedKey);
  in.Field("clearData", clearData);
  in.Property("state", std::string(kStateNames[static_cast<int>(state_)]));
  in.Property("isSending", isSending());
  in.Handler("OnSignUpButtonTapped", [this](const nlohmann::json&) { OnSignUpButtonTapped(); });
  in.Handler("ValidateInput", [this](const nlohmann::json&) { ValidateInput(); });
}

void NewsletterController::Needs(Wiring& w) const { w.Need<UIFlowState>("UIFlowState"); }

}  // namespace lull
