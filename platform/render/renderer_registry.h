// The drawable components of the running scene, for the renderer: every active LineRenderer and
// MeshRenderer registers here while it is active (cameras register with the engine itself, particle
// systems with ParticleSimulation). Also holds the backend's figures of its last frame.
//
// Public surface: RendererRegistry (lines, meshes, stats).
#pragma once

#include <vector>

#include "platform/render/render_stats.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;
class LineRenderer;
class MeshRenderer;

class RendererRegistry : public EngineSystem {
 public:
  explicit RendererRegistry(Engine&) {}

  // Active renderers in activation order. The renderer draws an entry when the camera's
  // cullingMask has the bit of the entry's object layer.
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }

  // Filled by the backend each rendered frame.
  RenderStats& stats() { return stats_; }
  const RenderStats& stats() const { return stats_; }

  // Called by the renderers on activation and deactivation.
  void Add(LineRenderer* r);
  void Remove(LineRenderer* r);
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);

  void OnSceneUnload(Scene&) override;

 private:
  std::vector<LineRenderer*> lines_;
  std::vector<MeshRenderer*> meshes_;
  RenderStats stats_;
};

}  // namespace lull
