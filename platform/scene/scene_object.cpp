/*
 * Ties components to their object, answers whether an object is active, and resolves names and
 * paths in the hierarchy. Parent links live in the Transform, so every upward or downward walk
 * goes through it. Attaching a component clears the lookup cache, and the engine hears of new
 * components and active changes only once the scene is live.
 */
#include "platform/scene/scene_object.h"

#include <cstring>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace lull {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return scene_->engine(); }

void SceneObject::ForgetLookups() const {
  // Cached answers may name a component now marked destroyed or miss a new one, so all of them go.
  lookups_.Clear();
  scene_->StructureChanged();
}

SceneObject* SceneObject::parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (scene_->isLive()) engine().UpdateActivation(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // Taken before the move below leaves c null.
  Component& ref = *c;
  // On an object that is going, the component goes with it and no hook ever runs on it.
  if (destroyed_) ref.destroyed_ = true;
  components_.push_back(std::move(c));
  // Comes before the engine call, so a lookup made during it already sees the new component.
  ForgetLookups();
  if (scene_->isLive() && !destroyed_) engine().OnComponentAttached(ref);
}

Component* SceneObject::GetComponentByClassName(std::string_view className) const {
  for (auto& c : components_)
    if (!c->destroyed_ && className == c->ClassName()) return c.get();
  return nullptr;
}

// An empty path gives this object. "A/B" takes the first live child named A and looks for B under
// that one alone.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (Transform* ch : cur->transform_.children())
      if (!ch->object().destroyed_ && ch->object().name_ == part) {
        next = &ch->object();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  std::string p = name_;
  // Built from the leaf up: "Title", "Menu/Title", then "Canvas/Menu/Title".
  for (const SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

}  // namespace lull
