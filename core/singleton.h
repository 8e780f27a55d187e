// The class-level `Instance()` of the exercise's scene singletons. A component registers itself at
// its documented hook (the last one to run it wins) and the reference is cleared when that same
// instance is destroyed, so Instance() never points at a dead object.
// Surface: Instance(); for the derived class: Register(this), Unregister(this).
#pragma once

namespace lull {

template <class T> class Singleton {
 public:
  // The registered instance, or null before any registration and after its destruction.
  static T* Instance() { return instance_ ? static_cast<T*>(instance_) : nullptr; }

 protected:
  Singleton() = default;
  // The base pointer is compared, so this is safe to run while the derived part is already gone.
  ~Singleton() {
    if (instance_ == this) instance_ = nullptr;
  }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static void Register(T* t) { instance_ = t; }
  // Clears only when `t` is the registered one: a second, older instance going away leaves the
  // current one in place.
  static void Unregister(T* t) {
    if (instance_ == static_cast<Singleton*>(t)) instance_ = nullptr;
  }

 private:
  static inline Singleton* instance_ = nullptr;
};

}  // namespace lull
