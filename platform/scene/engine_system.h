// A facility owned by the engine (physics world, particle simulation, sound mixer, HTTP, UI events).
// The engine calls these at fixed points of its frame; a facility is created on first use through
// Engine::System<T>() and lives as long as the engine.
#pragma once

namespace lull {

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1, after the backend filled the input and before any hook: event processing (UI pointer).
  virtual void OnFrameBegin() {}
  // Step 2, once per fixed step after every component's OnPhysicsStep; dt is the fixed step.
  virtual void OnPhysicsWorldStep(float /*dt*/) {}
  // Step 4: waiting routines resume (completions run here, on the main thread).
  virtual void OnResumeRoutines() {}
  // Step 5: simulation after the frame hooks (particles); dt is the scaled frame delta.
  virtual void OnSimulate(float /*dt*/) {}
  // After the late-frame and overlay passes, before rendering and before destruction takes effect.
  virtual void OnFrameEnd() {}
  // The scene is about to be torn down; drop every reference into it.
  virtual void OnSceneUnload(Scene&) {}
};

}  // namespace lull
