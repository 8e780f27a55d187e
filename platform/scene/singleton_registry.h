// The scene singletons of one engine: at most one registered value per type, the last one
// registered winning. Components reach their collaborators here through their engine
// (`engine().singletons().Get<UIFlow>()`), so two engines in one process never see each other's.
//
// Surface: Register(value[, owner]), Unregister(value), Get<T>(), OwnerOf<T>(), Find<T>() → SingletonHandle<T>,
// Get(handle), Drop(owner), Clear().
//
// Lifetime. An entry is owned by a component: the value itself, or the component that holds a plain
// value (the members of a component that a lower layer reads). The engine drops a component's
// entries right after its teardown hook, and everything when the scene unloads, so a lookup never
// returns a component that is gone. A handle is a slot index and the generation of that slot when
// it was taken; each change of the slot's occupant (a later registration, a drop) moves the
// generation on, so a stale handle reads null and never a dangling pointer.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/assert.h"

namespace lull {

class Component;
class Engine;

template <class T> struct SingletonHandle {
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t index = kNone;
  uint32_t generation = 0;
  explicit operator bool() const { return index != kNone; }
};

class SingletonRegistry {
 public:
  explicit SingletonRegistry(const Engine& engine) : engine_(&engine) {}
  SingletonRegistry(const SingletonRegistry&) = delete;
  SingletonRegistry& operator=(const SingletonRegistry&) = delete;

  // Makes `value` the registered T, replacing any earlier one. A component owns itself; a plain
  // value names the component that holds it, or none (a test's fixture: it stays until the scene
  // unloads). The owner must belong to this engine's scene.
  template <class T> SingletonHandle<T> Register(T& value, const Component* owner = nullptr) {
    if constexpr (std::is_base_of_v<Component, T>) {
      if (!owner) owner = &value;
    }
    const uint32_t i = Occupy(Key<T>(), &value, owner);
    return {i, slots_[i].generation};
  }

  // Clears T when `value` is the registered one; an older instance going leaves the current one.
  template <class T> void Unregister(const T& value) {
    const uint32_t i = SlotOf(Key<T>());
    if (i != kMissing && slots_[i].value == &value) Vacate(i);
  }

  // The registered T, or null.
  template <class T> T* Get() const {
    const uint32_t i = SlotOf(Key<T>());
    return i == kMissing ? nullptr : static_cast<T*>(slots_[i].value);
  }

  // The component that owns the registered T (for a component, itself); null when none is
  // registered or it was registered without an owner.
  template <class T> const Component* OwnerOf() const {
    const uint32_t i = SlotOf(Key<T>());
    return i == kMissing ? nullptr : slots_[i].owner;
  }

  // A handle to the registered T (an empty handle when none is).
  template <class T> SingletonHandle<T> Find() const {
    const uint32_t i = SlotOf(Key<T>());
    if (i == kMissing || !slots_[i].value) return {};
    return {i, slots_[i].generation};
  }

  // What `handle` was taken for, or null once it has been replaced or dropped.
  template <class T> T* Get(SingletonHandle<T> handle) const {
    if (!handle) return nullptr;
    LULL_ASSERT(handle.index < slots_.size() && slots_[handle.index].key == Key<T>(),
                "a singleton handle read through a registry it was not taken from");
    if (handle.index >= slots_.size() || slots_[handle.index].key != Key<T>()) return nullptr;
    const Slot& s = slots_[handle.index];
    return s.generation == handle.generation ? static_cast<T*>(s.value) : nullptr;
  }

  // Drops every entry `owner` owns (the engine calls it after the owner's teardown).
  void Drop(const Component& owner);
  // Drops everything (the scene unloads).
  void Clear();

 private:
  using TypeKey = const void*;
  static constexpr uint32_t kMissing = UINT32_MAX;

  // One address per type, shared by every translation unit.
  template <class T> struct KeyOf { static constexpr char id = 0; };
  template <class T> static TypeKey Key() { return &KeyOf<std::remove_cv_t<T>>::id; }

  // A type's slot, kept once made; its occupant comes and goes.
  struct Slot {
    TypeKey key;
    void* value = nullptr;
    const Component* owner = nullptr;
    uint32_t generation = 0;
  };

  uint32_t SlotOf(TypeKey key) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].key == key) return i;
    return kMissing;
  }
  uint32_t Occupy(TypeKey key, void* value, const Component* owner);
  void Vacate(uint32_t i);

  const Engine* engine_;
  std::vector<Slot> slots_;  // a handful: one per kind of scene singleton
};

}  // namespace lull
