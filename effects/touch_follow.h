// Moves its object smoothly to the pointer's point on the touch plane (world z = 0) while the pace
// is good (or, when asked, while an instruction guides the pointer), and back to a neutral point
// otherwise.
//
// Public surface: smoothness, neutralTarget, followInstructions.
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class TouchFollow : public Component {
  LULL_COMPONENT(TouchFollow)
 public:
  float smoothness = 0;             // each frame the object covers dt ÷ smoothness of the way; 0 jumps
  Vec3 neutralTarget{0, 0, 0};      // world position to rest at
  bool followInstructions = false;  // also follow while an instruction guides the pointer

  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;
};

}  // namespace lull
