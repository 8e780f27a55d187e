// Asks the system to open an address in the default browser; bound to a button. The scene sets
// the address.
// Surface: field url; handler OnOpenURL().
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace lull {

class OpenURL : public Component {
  LULL_COMPONENT(OpenURL)
 public:
  std::string url = "http://";

  void OnOpenURL();
  void Inspect(Inspector& in) override;
};

}  // namespace lull
