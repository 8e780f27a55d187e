/*
 * Keeps the colour and version shared by drawable elements, and finds the canvas through the
 * RectTransform on the same object.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lull {

void Graphic::SetColor(Color c) {
  // Setting an equal colour leaves the version unchanged.
  if (c == color_) return;
  color_ = c;
  Touch();
}

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

void Graphic::Inspect(Inspector& in) {
  Color c = color_;
  in.Field("color", c);
  // Going through SetColor lets an inspector edit bump the version too.
  if (in.mode() == Inspector::Mode::Write) SetColor(c);
  in.Field("raycastTarget", raycastTarget);
}

}  // namespace lull
