// A built-in primitive shape drawn with a material and a tint: the scene's bodies (the floating
// ball, the water surface). The shape takes its object's position, rotation and scale.
//
// Public surface: PrimitiveType, MeshRenderer (primitive, material, color).
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Material;

// Sizes before the object's scale, in the object's local space:
//   Sphere  diameter 1, centred;
//   Cube    edge 1, centred;
//   Plane   10 × 10 in the xz plane through the origin, facing +y;
//   Quad    1 × 1 in the xy plane through the origin, facing −z (toward a camera on the −z side).
enum class PrimitiveType { Sphere, Plane, Cube, Quad };

class MeshRenderer : public Component {
  LULL_COMPONENT(MeshRenderer)
 public:
  PrimitiveType primitive = PrimitiveType::Cube;
  Material* material = nullptr;  // not owned; null: the renderer's default lit material
  // Multiplies the material's colour ("_Color", white when the material has none).
  Color color = Color::white();

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
