// "backend_test": a scene of the engine's own drawables for checking the desktop renderer by eye
// and by pixel: particles splatted into a render texture and shown through the test blob material
// on a full-screen raw image, procedural UI shapes, text in Latin, Cyrillic and CJK script, a group
// at half opacity, a lit sphere and a line in the 3D view. Positions are named constants so the
// renderer's pixel test can look where things are.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class Scene;

struct BackendTestLayout {
  static constexpr Color kBackground{0.08f, 0.09f, 0.16f, 1};
  // Canvas units from the canvas centre (the canvas is 1136 units high).
  static constexpr Vec2 kRoundedRect{-200, -250}, kRoundedRectSize{150, 110};
  static constexpr float kCornerRadius = 36;
  static constexpr Vec2 kCircle{0, -250}, kCircleSize{120, 120};
  static constexpr Vec2 kRing{200, -250}, kRingSize{130, 130};
  static constexpr float kRingThickness = 16;
  static constexpr Vec2 kArrow{0, -380}, kArrowSize{70, 90};
  static constexpr Vec2 kFullBar{-150, -470}, kHalfBar{150, -470}, kBarSize{260, 60};
  static constexpr Vec2 kClock{0, 525};
  static constexpr Vec2 kLatin{0, 470}, kCyrillic{0, 410}, kCjk{0, 350}, kTextSize{600, 56};
  static constexpr Color kRed{0.9f, 0.15f, 0.2f, 1}, kGreen{0.2f, 0.8f, 0.35f, 1}, kBlue{0.25f, 0.45f, 1, 1};
  // World units: the blob camera looks at the particles from far off the main camera's view.
  static constexpr Vec3 kBlobCamera{100, 0, -10}, kParticles{100, 0, 0};
  static constexpr int kBlobLayer = 8;
  static constexpr Vec3 kSphere{2.2f, 3.4f, 0};
  static constexpr float kSphereScale = 1.6f;
  static constexpr Vec3 kLineFrom{-2.6f, -5.35f, 0}, kLineTo{2.6f, -5.2f, 0};
};

void BuildBackendTestScene(Scene& scene);

}  // namespace lull
