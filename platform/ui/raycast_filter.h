// An interface a component can add to a UI object to refuse pointer hits at some points of it
// (a round button, a picture that should let touches through). The hit test asks every enabled
// filter on the hit object; any false lets the point fall through to what lies behind.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // screenPoint is in screen pixels, origin bottom-left.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace lull
