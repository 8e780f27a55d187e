// The pointer and selection hooks a UI component implements to receive input from the event system
// (buttons, sliders, scroll views, input fields; an exercise component may implement it too).
// The event system finds handlers by walking up from the hit object, so a handler receives presses
// on its children as well. A handler must call UiSystem::Forget(this) when it deactivates.
#pragma once

#include "platform/ui/pointer_event.h"

namespace lull {

class PointerEventHandler {
 public:
  virtual ~PointerEventHandler() = default;

  // Presses: the nearest handler that wants them gets down, up and (released over it) click.
  virtual bool WantsPress() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}

  // Drags: the nearest handler that can drag along the drag's main axis gets it; when none can,
  // the nearest that can drag along the other axis. A drag taken by another handler than the
  // pressed one ends that press without a click.
  virtual bool CanDrag(DragAxis) const { return false; }
  // Sent at the press to every handler above the hit that can drag (a scroll view stops gliding).
  virtual void OnInitializePotentialDrag(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  // Selection: a press on a handler that wants it selects its object; a press elsewhere clears it.
  virtual bool WantsSelection() const { return false; }
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // Every frame while selected, after the pointer was processed (keyboard input).
  virtual void OnUpdateSelected() {}
};

}  // namespace lull
