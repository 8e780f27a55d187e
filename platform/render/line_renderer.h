// A polyline drawn as a flat ribbon facing the camera: the two-point ropes between a finger and the
// floating body. Widths and colours run linearly from the first point to the last.
//
// Public surface: LineRenderer (startWidth, endWidth, startColor, endColor, material,
// useWorldSpace, positionCount, SetPositionCount, SetPosition, GetPosition, WorldPosition,
// WidthAt, ColorAt).
#pragma once

#include <vector>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Material;

class LineRenderer : public Component {
  LULL_COMPONENT(LineRenderer)
 public:
  static constexpr int kMaxPositions = 1024;

  LineRenderer();

  float startWidth = 1;  // world units at the first point
  float endWidth = 1;    // world units at the last point
  Color startColor = Color::white();
  Color endColor = Color::white();
  Material* material = nullptr;  // not owned; null: the renderer's default unlit line material
  // Points are world positions; false: positions in this object's local space.
  bool useWorldSpace = true;

  // Two points at first: (0, 0, 0) and (0, 0, 1).
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Clamped to [0, kMaxPositions]; new points start at (0, 0, 0). Allocates only when it grows
  // past what it held before.
  void SetPositionCount(int n);
  // Outside [0, positionCount): ignored / (0, 0, 0).
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;

  // For the renderer: point i in world space, and width / colour at fraction t (0..1) of the line.
  Vec3 WorldPosition(int i) const;
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace lull
