// The base of everything attached to a scene object. Hooks are virtual and optional; the engine calls
// them in the frame order of docs/architecture.md. Public fields of a component are its tuning values
// (a scene may override them); its private fields are run-time state.
#pragma once

namespace lull {

class Engine;
class Inspector;
class SceneObject;
class Transform;
class Wiring;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The documented class name ("TouchSensor"); the inspector and the simulator address components by it.
  virtual const char* ClassName() const = 0;
  // Lists public fields and read-only properties by name (and handlers callable from scenarios).
  virtual void Inspect(Inspector&) {}
  // Names the collaborators the component cannot run as built without (platform/scene/wiring.h);
  // the engine checks them once, as the component starts.
  virtual void Needs(Wiring&) const {}

  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnStart() {}
  // The per-frame hooks' own versions say that the class has none: the engine then stops calling it.
  virtual void OnFrame() { noHooks_ |= kNoFrame; }
  virtual void OnLateFrame() { noHooks_ |= kNoLateFrame; }
  virtual void OnPhysicsStep() { noHooks_ |= kNoPhysicsStep; }
  virtual void OnOverlay() { noHooks_ |= kNoOverlay; }
  virtual void OnTeardown() {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // OnActivate has run and OnDeactivate has not since.
  bool isActivated() const { return activated_; }

  template <class T> T* GetComponent() const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;

  enum : unsigned char { kNoFrame = 1, kNoLateFrame = 2, kNoPhysicsStep = 4, kNoOverlay = 8 };

  SceneObject* object_ = nullptr;
  unsigned char noHooks_ = 0;  // the per-frame hooks found to be Component's own (empty) ones
  bool enabled_ = true;
  bool live_ = false;  // registered with the running scene (hooks may run)
  bool activated_ = false;
  bool started_ = false;
  bool destroyed_ = false;  // teardown has run or is pending
};

// Declares the documented class name of a component.
#define LULL_COMPONENT(Name)                       \
 public:                                           \
  static constexpr const char* kClassName = #Name; \
  const char* ClassName() const override { return kClassName; }

}  // namespace lull
