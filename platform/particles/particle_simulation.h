// The engine's particle facility: steps every active ParticleSystem once per frame, after the
// frame hooks, with the scaled frame delta (so particles stand still while the time scale is 0),
// in activation order, drawing random numbers from the engine's one generator so runs repeat.
// The renderer enumerates the systems a camera sees through ForEachVisible.
//
// Public surface: ParticleSimulation (systems, ForEachVisible, liveParticleCount).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/scene_object.h"

namespace lull {

class Engine;

class ParticleSimulation : public EngineSystem {
 public:
  explicit ParticleSimulation(Engine& engine) : engine_(engine) {}

  // Active systems in activation order.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  // Calls f(const ParticleSystem&) for every active system with live particles whose renderer is
  // enabled and whose object's layer is in `cullingMask` (a camera's). The callback then reads the
  // quads with WriteDrawItems into its own buffer.
  template <class F> void ForEachVisible(uint32_t cullingMask, F&& f) const {
    for (const ParticleSystem* ps : systems_)
      if (ps->renderer.enabled && ps->particleCount() > 0 && (cullingMask & Camera::LayerBit(ps->object().layer)))
        f(*ps);
  }
  int liveParticleCount() const;

  // Called by ParticleSystem on activation and deactivation.
  void Add(ParticleSystem* ps);
  void Remove(ParticleSystem* ps);

  void OnSimulate(float dt) override;
  void OnSceneUnload(Scene&) override { systems_.clear(); }

 private:
  Engine& engine_;
  std::vector<ParticleSystem*> systems_;
};

}  // namespace lull
