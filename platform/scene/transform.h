// Position, rotation and scale of a scene object relative to its parent, and the hierarchy itself.
// World values are composed from the parent chain on every call; nothing is cached.
#pragma once

#include <vector>

#include "platform/math/math_types.h"

namespace lull {

class SceneObject;

class Transform {
 public:
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& object() const { return *owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  // Re-parents; with worldPositionStays the world position is kept, else the local values are.
  void SetParent(Transform* p, bool worldPositionStays = false);
  bool IsChildOf(const Transform& t) const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

 private:
  friend class Scene;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace lull
