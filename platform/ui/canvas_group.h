// One opacity and two input switches for a UI element and everything below it. Nested groups
// multiply: a group at 0.5 inside one at 0.5 draws at 0.25. Surface: alpha, interactable,
// blocksRaycasts, ignoreParentGroups (fields).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class CanvasGroup : public Component {
  LULL_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;                  // 0..1, multiplies the alpha of every graphic below
  bool interactable = true;         // false: controls below ignore the pointer
  bool blocksRaycasts = true;       // false: graphics below are never hit; the pointer passes through
  bool ignoreParentGroups = false;  // true: groups above this one do not apply below it

  void Inspect(Inspector& in) override;
};

}  // namespace lull
