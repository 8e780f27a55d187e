/*
 * Links transforms into a tree and converts between local and world values. World reads climb the
 * parent chain to the root. The world setters undo the parent's share of that chain and store what
 * is left as the local value.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lull {

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  // Refusing itself and its descendants keeps the tree free of cycles, on which the parent walks
  // would never end.
  if (p == parent_ || p == this || (p && p->IsChildOf(*this))) return;
  // Read while the old parent still applies.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  object().scene().StructureChanged();
  // Only position and rotation are restored; localScale stays, so the world scale may change.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
}

// Also true when t is this transform itself.
bool Transform::IsChildOf(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) { localRotation = parent_ ? parent_->rotation().inverse() * world : world; }

Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale; }

}  // namespace lull
