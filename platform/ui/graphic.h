// The base of every drawable UI element (text, image, raw image): a colour, whether it catches the
// pointer, and a hit-test hook a subclass may override. Switched on and off with SetEnabled.
// Surface: color()/SetColor, raycastTarget, hitPadding/HitRect, IsRaycastLocationValid, rectTransform(), canvas(),
// tint()/SetTint (the state colour of a control that targets it), version().
#pragma once

#include <cstdint>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  bool raycastTarget = true;  // false: drawn but never hit; the pointer reaches what lies behind
  // Canvas units the hit area reaches past the rect on each side (x left, y bottom, z right, w top):
  // a small control takes a finger-sized press without looking bigger.
  Vec4 hitPadding;
  // The rect the pointer hits, in the element's local space.
  Rect HitRect(const Rect& rect) const {
    return {rect.x - hitPadding.x, rect.y - hitPadding.y, rect.width + hitPadding.x + hitPadding.z,
            rect.height + hitPadding.y + hitPadding.w};
  }

  const Color& color() const { return color_; }
  void SetColor(Color c);

  // Whether a hit at this screen point (pixels) counts. The default accepts every point inside the
  // rectangle; a subclass may refuse some or all. RaycastFilter components on the object are asked too.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

  // Multiplies the colour when drawn; a Selectable sets it from its state (pressed, disabled).
  const Color& tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  // Bumped whenever something that changes how the graphic looks changes (colour included).
  uint32_t version() const { return version_; }

  // The RectTransform on the same object (every UI element needs one), or null.
  RectTransform* rectTransform() const;
  // The root canvas above, or null.
  Canvas* canvas() const;

  void Inspect(Inspector& in) override;

 protected:
  void Touch() { ++version_; }

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  uint32_t version_ = 1;
};

}  // namespace lull
