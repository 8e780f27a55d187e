// The floating body: pushes its rigid body up while it is below the surface height, blends in the
// submerged drag, keeps it above a depth limit, and lets touches move it — by spring ropes, one per
// finger (rope mode), or by pushing with the vertical finger movement (touch-boost mode). Rope
// stress drives a stress sound, a snap sound with a vibration, the body's particle emitter and sound.
//
// Public surface: the tuning fields below; origDrag(), origAngularDrag(), rb(), bForce(), ropes(),
// history(), submersion(). It acts only through its hooks: rope bookkeeping in OnFrame, forces in
// OnPhysicsStep.
#pragma once

#include <memory>
#include <vector>

#include "core/float_history.h"
#include "physics/touch_drag.h"
#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class AudioSource;
class ParticleSystem;
class Rigidbody;

class Buoyancy : public Component {
  LULL_COMPONENT(Buoyancy)
 public:
  // Particles per second that a stress (or a rise) of 1 asks of the emitter.
  static constexpr float kFullEmissionRate = 30;
  static constexpr int kHistoryLength = 20;

  bool useRopes = true;             // rope mode; false: touch-boost mode
  bool checkHit = false;            // frame hook: a new rope needs the touch ray to hit this body
  bool checkRadius = false;         // handed to each rope (slack check)
  bool centerAnchor = false;        // ropes made in the frame hook are anchored at the body's centre
  float ropeSpring = 100;           // full spring strength of new ropes
  float ropeSpringTightenTime = 1;  // seconds for a rope's spring to rise from 0 to full
  float minRopeSpeed = 0.1f;        // rope pull-speed band, percent of screen height per sample
  float maxRopeSpeed = 2;
  float surface = 0;                       // world height of the surface
  float slipVelocity = 1;                  // touch-boost: a window minimum below −slipVelocity is a slip
  Vec3 buoyancyForceRope{0, 10, 0};        // mass × world units / s², while a rope exists
  Vec3 buoyancyForce{0, 9, 0};             // mass × world units / s², otherwise
  float touchSensitivity = 1;              // touch-boost: scale of the movement samples (screen heights per frame)
  float touchBoost = 1;                    // touch-boost: scale of the push
  float drag = 1;                          // 1/s, linear drag when fully submerged
  float angularDrag = 1;                   // 1/s, angular drag when fully submerged
  float maxDepth = -30;                    // lowest world height of the body
  AudioSource* ropeStressAudio = nullptr;  // not owned; its volume shows the rope stress
  AudioSource* ropeSnapAudio = nullptr;    // not owned; plays its clip once when a rope snaps

  Buoyancy();
  ~Buoyancy() override;

  float origDrag() const { return origDrag_; }
  float origAngularDrag() const { return origAngularDrag_; }
  Rigidbody* rb() const { return rb_; }
  Vec3 bForce() const { return bForce_; }
  const std::vector<std::unique_ptr<TouchDrag>>& ropes() const { return ropes_; }
  const FloatHistory& history() const { return history_; }
  // 0 at or above the surface, 1 from half a world unit below it.
  float submersion() const;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Inspect(Inspector& in) override;

 private:
  bool HasRope(int fingerId) const;
  bool TouchHitsBody(const Touch& touch);
  void DropEndedRopes();
  void SetEmission(bool on, float rate);

  float origDrag_ = 0;
  float origAngularDrag_ = 0;
  Rigidbody* rb_ = nullptr;
  ParticleSystem* emitter_ = nullptr;
  AudioSource* bodySound_ = nullptr;
  FloatHistory history_{kHistoryLength};
  std::vector<std::unique_ptr<TouchDrag>> ropes_;  // live ropes, creation order
  Vec3 bForce_;
};

}  // namespace lull
