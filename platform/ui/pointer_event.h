// What the event system tells a control about the primary pointer. Positions are screen pixels,
// origin bottom-left. Plain data, valid only during the call it is passed to.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class SceneObject;

// The main direction of a drag, decided once when the pointer has moved past the drag threshold.
enum class DragAxis { Horizontal, Vertical };

struct PointerEvent {
  Vec2 position;                         // now
  Vec2 delta;                            // since the previous frame
  Vec2 pressPosition;                    // where the press began
  SceneObject* pressedObject = nullptr;  // the object hit at the press (may be a child of the handler)
  bool canceled = false;                 // the touch was cancelled by the system: a release without a click
};

}  // namespace lull
