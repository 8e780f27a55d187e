// What a component needs from its scene to run as built: the scene singletons it looks up and the
// collaborators its builder hands it. A component names them in Component::Needs; the engine asks
// once, as the component starts (everything activated with it has registered by then), so a scene
// built without one says so there rather than running on a quiet default. A missing collaborator is
// a log line naming the component and the type ("UIFlow on \"Hint\": missing collaborator
// TouchSensor") and, where assertions are on, stops the program with that line.
#pragma once

#include "platform/scene/singleton_registry.h"

namespace lull {

class Component;
class Log;

class Wiring {
 public:
  Wiring(const Component& component, const SingletonRegistry& registry, Log& log)
      : component_(component), registry_(registry), log_(log) {}
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;

  // A scene singleton the component looks up, by the name the log line gives it.
  template <class T> void Need(const char* typeName) {
    if (!registry_.Get<T>()) Missing(typeName);
  }
  // A collaborator the builder hands the component (a pointer member set at build time).
  void Need(const void* handed, const char* typeName) {
    if (!handed) Missing(typeName);
  }

 private:
  void Missing(const char* typeName);

  const Component& component_;
  const SingletonRegistry& registry_;
  Log& log_;
};

}  // namespace lull
