#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/particles/particle_simulation.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  elapsed_ = 0;
  accumulator_ = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  playing_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

bool ParticleSystem::isEmitting() const { return playing_ && (main.loop || elapsed_ < main.duration); }

void ParticleSystem::EnsureCapacity() {
  size_t want = static_cast<size_t>(std::clamp(main.maxParticles, 0, kMaxParticlesLimit));
  if (particles_.size() == want) return;
  particles_.resize(want);
  count_ = std::min(count_, static_cast<int>(want));
}

void ParticleSystem::Emit(int n) {
  EnsureCapacity();
  if (n <= 0) return;
  Matrix4x4 l2w = transform().localToWorldMatrix();
  Random& random = engine().random();
  for (int i = 0; i < n && count_ < capacity(); ++i) Spawn(l2w, random, 0);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  int n = std::min(count_, static_cast<int>(std::min(out.size(), static_cast<size_t>(kMaxParticlesLimit))));
  std::copy_n(particles_.begin(), n, out.begin());
  return n;
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int count) {
  EnsureCapacity();
  int n = std::clamp(count, 0, static_cast<int>(std::min(in.size(), particles_.size())));
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const Particle& p = in[static_cast<size_t>(i)];
    if (p.remainingLifetime > 0) particles_[static_cast<size_t>(kept++)] = p;
  }
  count_ = kept;
}

int ParticleSystem::WriteDrawItems(std::span<ParticleDrawItem> out) const {
  int n = std::min(count_, static_cast<int>(std::min(out.size(), static_cast<size_t>(kMaxParticlesLimit))));
  bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  Matrix4x4 l2w = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
  for (int i = 0; i < n; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    out[static_cast<size_t>(i)] = {local ? l2w.MultiplyPoint3x4(p.position) : p.position, p.startSize, p.color};
  }
  return n;
}

Vec3 ParticleSystem::GravityInSimulationSpace() const {
  Vec3 g = kGravity * main.gravityModifier;
  if (main.simulationSpace == ParticleSimulationSpace::World || main.gravityModifier == 0) return g;
  return transform().worldToLocalMatrix().MultiplyVector(g);
}

void ParticleSystem::Spawn(const Matrix4x4& localToWorld, Random& random, float age) {
  // A particle that would already be dead by the end of this step is never born.
  if (main.startLifetime <= age) return;
  Vec3 localPos{}, dir{0, 0, 1};
  if (shape.enabled) {
    // Uniform direction: z uniform in [-1, 1] and a uniform angle around z. A uniform point in
    // the ball needs the radius to grow with the cube root of a uniform number.
    float z = random.Range(-1.f, 1.f);
    float phi = random.Range(0.f, 2.f * mathf::kPi);
    float s = std::sqrt(std::max(0.f, 1.f - z * z));
    dir = {s * std::cos(phi), s * std::sin(phi), z};
    float r = shape.emitFromShell ? shape.radius : shape.radius * std::cbrt(random.value());
    localPos = dir * r;
  }
  Vec3 pos = localPos, vel = dir * main.startSpeed;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    pos = localToWorld.MultiplyPoint3x4(localPos);
    vel = (transform().rotation() * dir) * main.startSpeed;
  }
  Vec3 g = GravityInSimulationSpace();
  Particle& p = particles_[static_cast<size_t>(count_++)];
  p.position = pos + vel * age + g * (0.5f * age * age);
  p.velocity = vel + g * age;
  p.startSize = main.startSize;
  p.startLifetime = main.startLifetime;
  p.remainingLifetime = main.startLifetime - age;
  p.color = main.startColor;
}

void ParticleSystem::Step(float dt, Random& random) {
  EnsureCapacity();
  if (dt <= 0) return;

  // Age, remove the dead (the last live particle takes the freed slot), move the rest.
  Vec3 dv = GravityInSimulationSpace() * dt;
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) {
      p = particles_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity += dv;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!playing_) return;
  // The part of this step that lies inside the emission time, from the step's start.
  float window = dt;
  if (!main.loop) window = std::clamp(main.duration - elapsed_, 0.f, dt);
  elapsed_ += dt;
  if (main.loop && main.duration > 0 && elapsed_ >= main.duration) elapsed_ = std::fmod(elapsed_, main.duration);

  float rate = emission.rateOverTime;
  if (emission.enabled && rate > 0 && window > 0) {
    // Particles are owed at times (k + 1 − a0) ÷ rate after the step's start; each is born with
    // the age it would have by the step's end, so a high rate at a low frame rate still makes an
    // even stream instead of a clump per frame.
    float a0 = accumulator_;
    float total = a0 + rate * window;
    float whole = std::floor(total);
    accumulator_ = total - whole;
    int n = whole > static_cast<float>(capacity()) ? capacity() : static_cast<int>(whole);
    if (n > 0) {
      Matrix4x4 l2w = transform().localToWorldMatrix();
      for (int k = 0; k < n && count_ < capacity(); ++k) {
        float born = (static_cast<float>(k + 1) - a0) / rate;
        Spawn(l2w, random, std::max(0.f, dt - born));
      }
    }
  }
  if (!main.loop && elapsed_ >= main.duration && count_ == 0) playing_ = false;
}

void ParticleSystem::OnActivate() {
  EnsureCapacity();
  engine().System<ParticleSimulation>().Add(this);
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDeactivate() {
  engine().System<ParticleSimulation>().Remove(this);
  // An inactive emitter has nothing to show; it starts afresh when it becomes active again.
  Stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Inspect(Inspector& in) {
  in.Field("main.maxParticles", main.maxParticles);
  in.Field("main.duration", main.duration);
  in.Field("main.loop", main.loop);
  in.Field("main.startLifetime", main.startLifetime);
  in.Field("main.startSpeed", main.startSpeed);
  in.Field("main.startSize", main.startSize);
  in.Field("main.startColor", main.startColor);
  in.Field("main.gravityModifier", main.gravityModifier);
  in.EnumField("main.simulationSpace", main.simulationSpace, {"Local", "World"});
  in.Field("main.playOnAwake", main.playOnAwake);
  in.Field("shape.enabled", shape.enabled);
  in.Field("shape.radius", shape.radius);
  in.Field("shape.emitFromShell", shape.emitFromShell);
  in.Field("emission.enabled", emission.enabled);
  in.Field("emission.rateOverTime", emission.rateOverTime);
  in.Field("renderer.enabled", renderer.enabled);
  in.Property("isPlaying", isPlaying());
  in.Property("isEmitting", isEmitting());
  in.Property("particleCount", particleCount());
  in.Handler("Play", [this](const nlohmann::json&) { Play(); });
  in.Handler("Stop", [this](const nlohmann::json&) { Stop(); });
  in.Handler("Clear", [this](const nlohmann::json&) { Clear(); });
  in.Handler("Emit", [this](const nlohmann::json& a) { Emit(a.at(0).get<int>()); });
}

}  // namespace lull
