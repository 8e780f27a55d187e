// A particle emitter: emits particles from a sphere around its object at a rate over time (or on
// request), ages and moves them, and hands the live ones to callers through their own buffers.
// The engine's ParticleSimulation steps every active system once per frame with the scaled delta.
//
// Public surface: ParticleSimulationSpace, ParticleStopBehavior, ParticleSystem (main, shape,
// emission, renderer, Play, Stop, Clear, Emit, isPlaying, isEmitting, particleCount, capacity,
// GetParticles, SetParticles, WriteDrawItems).
#pragma once

#include <span>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/particles/particle.h"
#include "platform/scene/component.h"

namespace lull {

class Material;
class Random;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
  LULL_COMPONENT(ParticleSystem)
 public:
  // A scene asking for more is held to this (52 bytes each).
  static constexpr int kMaxParticlesLimit = 100000;
  // Gravity in world units per second², scaled by main.gravityModifier.
  static constexpr Vec3 kGravity{0, -9.81f, 0};

  struct MainModule {
    int maxParticles = 1000;  // live particles at most; emission beyond it is dropped
    float duration = 5;       // seconds of emission per cycle when not looping
    bool loop = true;         // emit for ever while playing
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // world units per second along the emission direction
    float startSize = 1;      // world units (new particles' base size)
    Color startColor = Color::white();
    float gravityModifier = 0;  // times kGravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;  // Play() at every activation
  };
  // A sphere centred on the object: particles start at a uniformly random point inside it and
  // move outward from the centre (a random direction for a point at the centre itself).
  // Disabled: every particle starts at the object's origin moving along its forward (+z).
  struct ShapeModule {
    bool enabled = true;
    float radius = 1;            // local units
    bool emitFromShell = false;  // start on the surface instead of inside
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second of game time while playing
  };
  struct RendererModule {
    bool enabled = true;
    Material* material = nullptr;  // not owned; null: the renderer's soft additive splat
  };

  MainModule main;
  ShapeModule shape;
  EmissionModule emission;
  RendererModule renderer;

  // Starts emitting (from the start of a new cycle unless already playing). Live particles stay.
  void Play();
  // Stops emitting; live particles age out unless asked to clear them.
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle; playing state unchanged.
  void Clear() { count_ = 0; }
  // Emits n particles at once (playing or not), as far as maxParticles allows.
  void Emit(int n);

  // Playing: started and, when not looping, not yet past its duration with particles left.
  bool isPlaying() const { return playing_; }
  // Playing and within its emission time (always, when looping).
  bool isEmitting() const;
  int particleCount() const { return count_; }
  // Size of the particle buffer: main.maxParticles (clamped) as of the last activation or step.
  int capacity() const { return static_cast<int>(particles_.size()); }

  // Copies the live particles into `out`, as many as fit; returns how many were copied.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles with the first `count` entries of `in` (count clamped to
  // in.size() and capacity); entries whose remainingLifetime is 0 or below are dropped.
  void SetParticles(std::span<const Particle> in, int count);

  // For the renderer: the live particles as world-space quads, as many as fit in `out`.
  int WriteDrawItems(std::span<ParticleDrawItem> out) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  friend class ParticleSimulation;
  // One frame of dt seconds: ageing, removal, integration, then emission by rate.
  void Step(float dt, Random& random);
  // Sizes the buffer to main.maxParticles; allocates only when that changed.
  void EnsureCapacity();
  // A new particle that was born `age` seconds before the end of this step.
  void Spawn(const Matrix4x4& localToWorld, Random& random, float age);
  Vec3 GravityInSimulationSpace() const;

  std::vector<Particle> particles_;  // capacity entries; the first count_ are live
  int count_ = 0;
  bool playing_ = false;
  float elapsed_ = 0;      // seconds of the current cycle
  float accumulator_ = 0;  // fraction of the next particle owed by the rate, 0..1
};

}  // namespace lull
