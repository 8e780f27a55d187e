// Keeps a scroll content at least a given height. The exercise's content must reach past the
// statistics page's resting place (the arrow's distance below the top plus a screen), or the page
// could not settle there; a short page (no newsletter form) would leave the screen flow a resting
// position outside the scroll range.
// Surface: MinimumHeight (minHeight).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class MinimumHeight : public Component {
  LULL_COMPONENT(MinimumHeight)
 public:
  float minHeight = 0;  // canvas units

  void OnActivate() override { Apply(); }
  void OnLateFrame() override { Apply(); }
  void Inspect(Inspector& in) override;

 private:
  void Apply();
};

}  // namespace lull
