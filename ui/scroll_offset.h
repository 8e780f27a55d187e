// Parallax for an element inside a scroll view: bound to the scroll view's position, it moves the
// element by the position times a factor per axis. The title element "Title 1" is drawn at 80 %
// of its size for the Chinese and Japanese texts, which run wider.
// Surface: field offsetFactor; handler OnScroll(off).
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class ScrollOffset : public Component {
  LULL_COMPONENT(ScrollOffset)
 public:
  Vec3 offsetFactor{0, 0, 0};  // canvas units per unit of normalized scroll position, per axis

  // Handler of the scroll view's value: `off` is its normalized position.
  void OnScroll(Vec2 off);

  void OnStart() override;
  void Inspect(Inspector& in) override;

 private:
  bool init = false;  // pos has been taken
  Vec3 pos{};         // local position at the first scroll, canvas units
};

}  // namespace lull
