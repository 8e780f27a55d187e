// One spring rope between a finger on the screen and a rigid body. The free end is a small scene
// object ("touch" + finger id) with a kinematic body that follows the finger on the world plane z = 0;
// the other end is an anchor fixed in the body's local space. A plain object owned by its Buoyancy,
// which sets its settings before each Update and drops it once endObject has been cleared.
//
// Public surface: TouchDrag(touch, target, spring, centerAnchor), Update(), GetPosition(touch),
// anchor(), and the fields below.
#pragma once

#include "core/float_history.h"
#include "platform/math/math_types.h"
#include "platform/scene/input.h"

namespace lull {

class Engine;
class LineRenderer;
class Rigidbody;
class SceneObject;

class TouchDrag {
 public:
  // Speed samples are percent of the screen height per sample; the pull speed v is the negated
  // window average, so a finger moving down pulls with a positive v.
  static constexpr int kHistoryLength = 20;
  static constexpr float kLineWidth = 0.1f;  // world units, both ends

  int touchID = 0;                   // finger id of the touch that owns the rope
  SceneObject* endObject = nullptr;  // the free end; null once the rope has ended
  Rigidbody* endBody = nullptr;      // kinematic body on endObject, moved to the finger
  LineRenderer* line = nullptr;      // two-point line on endObject, free end to anchor
  FloatHistory speedHistory{kHistoryLength};
  float stress = 0;             // 0..1; the rope breaks when it reaches 1 exactly
  Rigidbody* target = nullptr;  // the body the rope pulls (not owned)
  Vec3 targetOffset;            // the anchor in the body's local space
  float jointSpring = 0;        // current spring strength, 0..spring
  float springLength = 0;       // world units: the rope's length at the previous update
  float spring = 0;             // full spring strength (force per world unit² of stretch)
  float minSpeed = 0;           // pull-speed band, percent of screen height per sample;
  float maxSpeed = 0;           //   both set by the owner before every update
  bool checkRadius = false;     // slack check on; set by the owner in its frame hook
  float springTightenTime = 0;  // seconds for jointSpring to rise from 0 to spring

  TouchDrag(const Touch& touch, Rigidbody& targetBody, float springStrength, bool centerAnchor);
  TouchDrag(const TouchDrag&) = delete;
  TouchDrag& operator=(const TouchDrag&) = delete;

  // One update with dt = the calling hook's scaled delta; see touch_drag.cpp for the steps.
  void Update();
  // Where the main camera's ray through the touch meets the plane z = 0 (the ray origin when the ray
  // runs parallel to it).
  Vec3 GetPosition(const Touch& touch) const;
  // The anchor A in world space.
  Vec3 anchor() const;
  bool hasEnded() const { return endObject == nullptr; }

 private:
  void End();
  Engine& engine() const;
};

}  // namespace lull
