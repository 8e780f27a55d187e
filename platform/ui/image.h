// A UI element drawn as a procedural shape (filled rectangle, rounded rectangle, circle, ring or
// arrow) in its colour, optionally textured. Lengths are canvas units of the element's own rect.
// Surface: shape, cornerRadius, thickness, texture (fields; the renderer reads them every frame).
#pragma once

#include "platform/ui/graphic.h"

namespace lull {

class Texture;

enum class ImageShape {
  Rect,         // the whole rect filled
  RoundedRect,  // corners rounded by cornerRadius
  Circle,       // the ellipse inscribed in the rect
  Ring,         // that ellipse's outline, thickness wide, inside the rect
  Arrow         // a chevron pointing along the rect's local +x, strokes thickness wide
};

class Image : public Graphic {
  LULL_COMPONENT(Image)
 public:
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 0;      // canvas units (RoundedRect)
  float thickness = 4;         // canvas units (Ring, Arrow)
  Texture* texture = nullptr;  // optional picture stretched over the shape; not owned

  void Inspect(Inspector& in) override;
};

}  // namespace lull
