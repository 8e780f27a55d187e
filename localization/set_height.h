// Stretches a content panel down to its last child a few frames after a language load, once the
// layout has placed the new texts: height = distance from the panel's pivot to lastChild + spaceAfter.
//
// Public surface: SetHeight (lastChild, spaceAfter, count, DoLayout, DoActualLayout, kDelayFrames).
#pragma once

#include "localization/localization_layout.h"

namespace lull {

class RectTransform;

class SetHeight : public LocalizationLayout {
  LULL_COMPONENT(SetHeight)
 public:
  // Late frames between DoLayout and the computation.
  static constexpr int kDelayFrames = 5;

  RectTransform* lastChild = nullptr;  // the element that ends the content; not owned
  float spaceAfter = 100;              // canvas units left below lastChild

  // Late frames left before the height is computed (0: idle).
  int count() const { return count_; }

  // Restarts the count at kDelayFrames and enables the component.
  void DoLayout() override;
  // Sets this element's height from lastChild's position and disables the component; does nothing
  // (and stays enabled) while lastChild sits at world height 0, which means it is not laid out yet.
  void DoActualLayout();

  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  int count_ = 0;
};

}  // namespace lull
