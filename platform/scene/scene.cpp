#include "platform/scene/scene.h"

#include <algorithm>
#include <cstddef>

#include "platform/scene/engine.h"

namespace lull {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children first is not needed: components hold no owning pointers into each other.
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  if (parent && parent->destroyed_) {
    // Under a parent that is already going (a teardown hook building on it): the child goes with
    // it, and is never linked to the parent that is freed first.
    doomed_.push_back(&o);
    o.destroyed_ = true;
    return o;
  }
  if (parent) o.transform().SetParent(&parent->transform());
  return o;
}

// Queues parents before their children. A child already flagged is skipped with its subtree, which
// its own Destroy queued.
static void MarkDoomed(SceneObject& o, std::vector<SceneObject*>& doomed) {
  if (o.isDestroyed()) return;
  doomed.push_back(&o);
  for (Transform* ch : o.transform().children()) MarkDoomed(ch->object(), doomed);
}

void Scene::Destroy(SceneObject& o) {
  if (o.destroyed_) return;
  engine_->EnterBusy();
  size_t first = doomed_.size();
  MarkDoomed(o, doomed_);
  // Deactivate now so no hook runs on them again; teardown happens at the end of the frame.
  for (size_t i = first; i < doomed_.size(); ++i) {
    SceneObject* d = doomed_[i];
    // By index: a deactivation hook may add a component to its own object.
    for (size_t k = 0; k < d->components_.size(); ++k) {
      Component& c = *d->components_[k];
      if (c.activated_) {
        c.activated_ = false;
        c.OnDeactivate();
      }
    }
  }
  // A deactivation hook may have created a child under an object that is going: it goes too.
  for (size_t i = first; i < doomed_.size(); ++i) {
    SceneObject* d = doomed_[i];
    d->destroyed_ = true;
    for (auto& c : d->components_) c->destroyed_ = true;
    d->ForgetLookups();
    for (Transform* ch : d->transform().children()) {
      SceneObject* child = &ch->object();
      if (!child->destroyed_ &&
          std::find(doomed_.begin() + static_cast<std::ptrdiff_t>(first), doomed_.end(), child) == doomed_.end())
        doomed_.push_back(child);
    }
  }
  engine_->LeaveBusy();
  engine_->OnDestroyRequested();
}

void Scene::Destroy(Component& c) {
  if (c.destroyed_) return;
  engine_->EnterBusy();
  if (c.activated_) {
    c.activated_ = false;
    c.OnDeactivate();
  }
  engine_->LeaveBusy();
  c.destroyed_ = true;
  c.object_->ForgetLookups();
  doomedComponents_.push_back(&c);
  engine_->OnDestroyRequested();
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->destroyed_ || o->parent() || o->name() != root) continue;
    if (slash == std::string_view::npos) return o.get();
    // When the rest of the path fails under this root, the search goes on to later roots of the
    // same name.
    if (SceneObject* f = o->Find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

void Scene::Roots(std::vector<SceneObject*>& out) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent()) out.push_back(o.get());
}

}  // namespace lull
