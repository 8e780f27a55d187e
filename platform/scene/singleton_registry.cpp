/*
 * Fills and empties the registry's per-type slots. Register ends in Occupy, while Unregister, Drop
 * and Clear end in Vacate. Slots are never erased, so a handle's index stays valid and its
 * generation alone shows whether it is stale.
 */
#include "platform/scene/singleton_registry.h"

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace lull {

uint32_t SingletonRegistry::Occupy(TypeKey key, void* value, const Component* owner) {
  LULL_ASSERT(value, "Register needs a value to register");
  LULL_ASSERT(!owner || &owner->object().scene() == engine_->scene(),
              "a scene singleton registers with the engine of its own scene: engine().singletons()");
  uint32_t i = SlotOf(key);
  if (i == kMissing) {
    i = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{key});
  }
  Slot& s = slots_[i];
  // The same value registering again keeps its handles: only a change of occupant moves the
  // generation on.
  if (s.value != value || s.owner != owner) {
    // A first registration gives generation 1; a second instance moves it to 2, and handles
    // holding 1 read null.
    ++s.generation;
    s.value = value;
    s.owner = owner;
  }
  return i;
}

void SingletonRegistry::Vacate(uint32_t i) {
  Slot& s = slots_[i];
  if (!s.value) return;
  s.value = nullptr;
  s.owner = nullptr;
  ++s.generation;
}

// One component may own several slots, so the scan goes on past a match.
void SingletonRegistry::Drop(const Component& owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].owner == &owner) Vacate(i);
}

void SingletonRegistry::Clear() {
  for (uint32_t i = 0; i < slots_.size(); ++i) Vacate(i);
}

}  // namespace lull
