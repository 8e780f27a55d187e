// Offers the newsletter form only where it can work: without a form address (--newsletter-url) a
// sign-up could only ever fail, so the form's heading, its explanation, the field, the button and
// the answer stay hidden and the statistics page closes up around them. With an address the form
// behaves as its controller says.
// Surface: NewsletterOffer (form, parts; offered()).
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace lull {

class NewsletterController;

class NewsletterOffer : public Component {
  LULL_COMPONENT(NewsletterOffer)
 public:
  NewsletterController* form = nullptr;  // not owned
  std::vector<SceneObject*> parts;       // shown only with the form (heading, explanation, gaps)

  // The form has an address to post to.
  bool offered() const;

  // After every frame hook, so the controller's own showing and hiding never outlasts a frame.
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
