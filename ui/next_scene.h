// Loads the next scene of the build order, the last one wrapping to the first; bound to a button.
// Surface: handler OnNextScene().
#pragma once

#include "platform/scene/component.h"

namespace lull {

class NextScene : public Component {
  LULL_COMPONENT(NextScene)
 public:
  // Loads at the end of the frame; with no scenes in the build it does nothing.
  void OnNextScene();
  void Inspect(Inspector& in) override;
};

}  // namespace lull
