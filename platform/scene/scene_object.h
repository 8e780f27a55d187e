// A named object of a scene: an active flag, a Transform and the components it owns.
// Components are created with AddComponent and live until the object (or they) are destroyed.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/component_lookup.h"
#include "platform/scene/transform.h"

namespace lull {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::string tag;  // "MainCamera" marks the main camera's object
  int layer = 0;    // culling layer, 0..31

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Runs OnActivate / OnDeactivate on the components whose state changes (deferred for new objects).
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const;
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  bool isDestroyed() const { return destroyed_; }

  template <class T, class... Args> T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // The first component of class T (or derived from it) that is not being destroyed.
  template <class T> T* GetComponent() const { return static_cast<std::remove_cv_t<T>*>(Lookup<T>().first); }
  // Calls f(T&) for every such component, in attachment order.
  template <class T, class F> void ForEachComponent(F&& f) const {
    const ComponentLookup::Entry& e = Lookup<T>();
    if (!e.first) return;
    if (!e.more) {
      f(*static_cast<std::remove_cv_t<T>*>(e.first));
      return;
    }
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) f(*t);
  }
  // Depth first through this object and its descendants; inactive objects only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->object().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    ForEachComponent<T>([&](T& t) { out.push_back(&t); });
    for (Transform* ch : transform_.children()) ch->object().template GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object, then its parents upward.
  template <class T> T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponentByClassName(std::string_view className) const;
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  // A descendant by a "/"-separated path of child names relative to this object.
  SceneObject* Find(std::string_view path) const;
  // Names from the root joined with "/".
  std::string Path() const;

 private:
  friend class Scene;
  friend class Component;
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  // Called whenever components_ gains a member or one is marked destroyed.
  void ForgetLookups() const;
  template <class T> const ComponentLookup::Entry& Lookup() const {
    using U = std::remove_cv_t<T>;
    constexpr ClassKey key = ClassKeyFor<U>();
    if (const ComponentLookup::Entry* e = lookups_.Find(key)) return *e;
    U* first = nullptr;
    bool more = false;
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<U*>(c.get())) {
        if (first) {
          more = true;
          break;
        }
        first = t;
      }
    }
    return lookups_.Store(key, first, more);
  }

  Scene* scene_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable ComponentLookup lookups_;
};

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }

}  // namespace lull
