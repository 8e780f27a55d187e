// Hides the graphic of a UI element while its rectangle has a negative width or height (stretched
// layouts produce them on small screens), and shows it again once both are at least 0.
// Surface: property hidden (for inspection).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class Graphic;
class RectTransform;

class HideIfNegativeSize : public Component {
  LULL_COMPONENT(HideIfNegativeSize)
 public:
  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  RectTransform* r = nullptr;  // on this object
  Graphic* g = nullptr;        // on this object
};

}  // namespace lull
