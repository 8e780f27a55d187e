// What the newsletter form says around its own states, so a user always knows what happened and
// what to do: after a failed sign-up the error shows in the failure colour with the form still
// there, the address kept in its field and the button offering to try again; while the field holds
// something that is not an address, one short line says what is expected. The form's own states
// are NewsletterController's; this reads them and shows.
// Surface: NewsletterFeedback (form, buttonLabel, hint, signUpText, retryText, hintText, okColor,
// failColor).
#pragma once

#include <string>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class NewsletterController;
class Text;
class UILocalizer;

class NewsletterFeedback : public Component {
  LULL_COMPONENT(NewsletterFeedback)
 public:
  NewsletterController* form = nullptr;              // not owned
  UILocalizer* buttonLabel = nullptr;                // the sign-up button's label; not owned
  Text* hint = nullptr;                              // the line under the field; not owned
  std::string signUpText = "id_newsletter_sign_up";  // string id of the button's usual words
  std::string retryText = "id_newsletter_retry";     // after a failure ("Try again")
  std::string hintText = "id_newsletter_invalid";    // while the field holds no address
  Color okColor{1, 1, 1, 1};                         // the answer's colour after a success
  Color failColor{1, 0, 0, 1};                       // after a failure

  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  int shownState_ = -1;  // the form state last shown
  bool hintShown_ = false;
};

}  // namespace lull
