// The member of the progress emitter that measures how far a session has grown: the particle size,
// in size units (20 size units span the screen width). ParticleEmission (effects/) derives from it
// and grows or shrinks the size with the pace; the session logic reads it through Instance().
// Surface: startSize; size(), hasBegun(); Instance(). A derived class calls
// OnActivate/OnTeardown/Inspect of this base.
#pragma once

#include "core/singleton.h"
#include "platform/scene/component.h"

namespace lull {

class ParticleEmissionBase : public Component, public Singleton<ParticleEmissionBase> {
 public:
  float startSize = 1;  // resting particle size, size units

  // The current particle size, size units: 0 until activation, then from startSize.
  float size() const { return size_; }
  // The size has grown past its resting value.
  bool hasBegun() const { return size_ > startSize + 0.0001f; }

  // Registers and resets the size to startSize.
  void OnActivate() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 protected:
  float size_ = 0;
};

}  // namespace lull
