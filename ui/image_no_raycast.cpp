/*
 * Answers every hit test with false, whatever the point.
 */
#include "ui/image_no_raycast.h"

namespace lull {

bool ImageNoRaycast::IsRaycastLocationValid(Vec2) const { return false; }

}  // namespace lull
