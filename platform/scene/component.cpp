/*
 * Answers a component's questions through its object and passes enabled changes on to the engine.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace lull {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Until the component is live the flag is just stored; UpdateActivation reads it later.
  if (live_) engine().UpdateActivation(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

}  // namespace lull
