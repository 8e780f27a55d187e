// A scene: the objects of one screen of the app, built by a function in app/scenes/, with its name and
// build index. It owns every object; creation and destruction during a frame take effect between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"

namespace lull {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Destroys the object, its children and their components at the end of the frame.
  void Destroy(SceneObject& o);
  void Destroy(Component& c);

  // An object by a "/"-separated path of names from a root ("Canvas/Menu/Title").
  SceneObject* Find(std::string_view path) const;
  // Root objects in creation order.
  void Roots(std::vector<SceneObject*>& out) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  template <class T> T* FindComponent(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T> void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto& c : o->components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
  }

  bool isLive() const { return live_; }
  // Moves on whenever an object gains or loses a component or a parent: what is derived from the
  // hierarchy's shape (which component sits where) holds while it stays the same.
  uint64_t structureVersion() const { return structure_; }
  void StructureChanged() { ++structure_; }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Component;

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  uint64_t structure_ = 0;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> doomed_;  // destroyed this frame, removed at its end
  std::vector<Component*> doomedComponents_;
};

}  // namespace lull
