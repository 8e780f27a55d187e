// Keeps an element that is stretched across its parent to a readable column: on a wide window
// (4:3 and wider) it is at most maxWidth wide, centred, instead of stretching its rows edge to edge;
// on a narrower one it spans the parent as before.
// Surface: ReadableColumn (maxWidth).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class ReadableColumn : public Component {
  LULL_COMPONENT(ReadableColumn)
 public:
  static constexpr float kMaxWidth = 760;  // canvas units
  float maxWidth = kMaxWidth;              // canvas units

  void OnActivate() override { Apply(); }
  void OnLateFrame() override { Apply(); }
  void Inspect(Inspector& in) override;

 private:
  void Apply();
};

}  // namespace lull
