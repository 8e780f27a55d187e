// A caller-side copy of one emitter's live particles, for components that edit them every frame:
// sized to the emitter's maximum count once, when the component activates, and reused, so a
// running frame reads and writes particles without allocating.
// Surface: ParticleBuffer (Attach, Read, Write, particles, capacity).
#pragma once

#include <span>
#include <vector>

#include "platform/particles/particle.h"

namespace lull {

class ParticleSystem;

class ParticleBuffer {
 public:
  // Sizes the buffer to the emitter's maximum particle count and reads the live particles once.
  void Attach(ParticleSystem& emitter);
  // Copies the live particles in; returns how many. When the scene has raised the emitter's
  // maximum above the buffer since activation, the buffer grows first (once per raise) rather
  // than dropping the particles that would not fit when they are written back.
  int Read(const ParticleSystem& emitter);
  // Replaces the emitter's live particles with the first n entries.
  void Write(ParticleSystem& emitter, int n) const;

  std::span<Particle> particles() { return buffer_; }
  int capacity() const { return static_cast<int>(buffer_.size()); }

 private:
  std::vector<Particle> buffer_;
};

}  // namespace lull
