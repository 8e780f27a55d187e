// The class-level `Instance()` of a scene singleton: a thin façade over the registry of the current
// engine (Engine::Current(), where the rule for which engine that is lives). Components do not use
// it for their collaborators; they ask their own engine, `engine().singletons().Get<T>()`. It
// serves code with no engine at hand, and reads exactly what that lookup would in the current
// engine: the instance registered last, null before any registration and once it is gone.
#pragma once

#include "platform/scene/singleton_registry.h"

namespace lull {

// The current engine's registry, or null while no engine is current.
SingletonRegistry* CurrentSingletons();

template <class T> class SceneSingleton {
 public:
  static T* Instance() {
    SingletonRegistry* registry = CurrentSingletons();
    return registry ? registry->template Get<T>() : nullptr;
  }

 protected:
  SceneSingleton() = default;
};

}  // namespace lull
