// The newsletter sign-up form: checks the typed e-mail address against a fixed pattern, keeps it in
// the settings store, posts it as one form field to the endpoint the scene configures and shows a
// localized thank-you or error text. After one successful upload the form never shows again here.
//
// Public surface: NewsletterController (the scene fields below, OnSignUpButtonTapped, ValidateInput,
// state(), isSending(), kAddressPattern), NewsletterState.
#pragma once

#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/scene/component.h"
#include "platform/text/regex.h"

namespace lull {

class Button;
class InputField;
class Text;

// What the form shows. Thanked is final on a device; Failed turns back into Form in the first frame
// in which the menu is showing.
enum class NewsletterState {
  Form,     // input field and button
  Sending,  // nothing of the form: a request is on its way
  Thanked,  // the thank-you text
  Failed,   // the error text
};

class NewsletterController : public Component {
  LULL_COMPONENT(NewsletterController)
 public:
  // Whole-text match: a local part of runs of Unicode word characters and the symbols below joined
  // by single dots, one @, then labels ending in 2 to 4 ASCII letters or four groups of 1 to 3
  // digits (not range-checked).
  static constexpr std::string_view kAddressPattern =
      R"(^[\w!#$%&'*+\-/=?\^_`{|}~]+(\.[\w!#$%&'*+\-/=?\^_`{|}~]+)*@((([\-\w]+\.)+[a-zA-Z]{2,4})|(([0-9]{1,3}\.){3}[0-9]{1,3}))$)";

  // Scene references; not owned. The scene binds the button's click to OnSignUpButtonTapped and the
  // field's value change to ValidateInput.
  Button* signUpButton = nullptr;
  InputField* inputField = nullptr;
  Text* confirmationText = nullptr;
  bool onlyShowInEnglish = true;  // carried for the scene; no behaviour reads it
  // The web form's submission handler (http or https). Empty or anything else: every upload fails
  // at once, without a request.
  std::string url;
  std::string emailField = "entry.1321008068";             // form field that carries the address
  std::string thankYou;                                    // string id of the success text
  std::string error;                                       // string id of the failure text
  std::string emailKey = "Profile.email";                  // settings key of the address (string)
  std::string emailUploadedKey = "Profile.uploadedEmail";  // settings key of the uploaded flag (0/1)
  bool clearData = false;                                  // carried for the scene; no behaviour reads it

  NewsletterController();

  // Bound to the sign-up button: a valid address is stored at once and uploaded; anything else is
  // ignored, as is a tap while an upload is still pending.
  void OnSignUpButtonTapped();
  // Bound to the field's edits: the button is tappable exactly while the text is a valid address.
  void ValidateInput();

  NewsletterState state() const { return state_; }
  // A request has been sent and its outcome has not arrived.
  bool isSending() const { return request_ != 0; }

  void OnStart() override;
  void OnFrame() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  void ConfigureForUploadedEmail();
  // Posts the address and waits across frames; the outcome arrives in OnUploadDone.
  void UploadEmail(const std::string& email);
  void OnUploadDone(const HttpResponse& response);
  void Fail(std::string_view errorText);
  bool Matches(std::string_view text) const;
  // The localized text of a string id (the id itself while it is not in the table).
  const std::string& Localized(const std::string& id) const;
  void ShowForm(bool on);
  void ShowConfirmation(bool on);

  Regex mailValidator;
  bool resetError = false;
  NewsletterState state_ = NewsletterState::Form;
  HttpRequestId request_ = 0;  // the pending upload; 0 when none
};

}  // namespace lull
