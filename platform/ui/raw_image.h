// A UI element that shows a texture (a picture, or what a camera rendered) through an optional
// material, tinted by its colour. Surface: texture, material, uvRect (fields; not owned).
#pragma once

#include "platform/ui/graphic.h"

namespace lull {

class Texture;
class Material;

class RawImage : public Graphic {
  LULL_COMPONENT(RawImage)
 public:
  Texture* texture = nullptr;    // null draws the colour only
  Material* material = nullptr;  // null: the default UI material
  Rect uvRect{0, 0, 1, 1};       // part of the texture shown, in texture coordinates (0..1)

  void Inspect(Inspector& in) override;
};

}  // namespace lull
