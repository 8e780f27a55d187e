// A UI image that is drawn but never catches the pointer: its hit test refuses every point, so the
// controls and the exercise area behind it keep receiving touches.
// Surface: that of Image.
#pragma once

#include "platform/ui/image.h"

namespace lull {

class ImageNoRaycast : public Image {
  LULL_COMPONENT(ImageNoRaycast)
 public:
  bool IsRaycastLocationValid(Vec2 screenPoint) const override;
};

}  // namespace lull
