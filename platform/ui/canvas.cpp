/*
 * Works out the canvas's geometry from the device's current screen size on every call, so the
 * factor, rectangle and conversions follow a resize at once. The object's transform is the
 * exception: it holds the last placement until UpdateTransform runs again. Activation places it
 * before registering with UiSystem.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/ui_system.h"

namespace lull {

float Canvas::scaleFactor() const {
  const Device& d = engine().device();
  // A height of zero or less gives 1, which keeps the divisions by this factor finite.
  return d.screenHeight > 0 ? static_cast<float>(d.screenHeight) / kReferenceHeight : 1.f;
}

Rect Canvas::rect() const {
  float w = static_cast<float>(engine().device().screenWidth) / scaleFactor();
  // On a 1280 × 2272 screen the factor is 2, giving {-320, -568, 640, 1136}.
  return {-w * 0.5f, -kReferenceHeight * 0.5f, w, kReferenceHeight};
}

bool Canvas::isRootCanvas() const {
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) const {
  const Device& d = engine().device();
  float s = scaleFactor();
  return {(px.x - static_cast<float>(d.screenWidth) * 0.5f) / s,
          (px.y - static_cast<float>(d.screenHeight) * 0.5f) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 u) const {
  const Device& d = engine().device();
  float s = scaleFactor();
  return {u.x * s + static_cast<float>(d.screenWidth) * 0.5f, u.y * s + static_cast<float>(d.screenHeight) * 0.5f};
}

void Canvas::UpdateTransform() {
  // A nested canvas keeps its own placement; scaling it here too would apply the factor twice.
  if (!isRootCanvas()) return;
  const Device& d = engine().device();
  float s = scaleFactor();
  Transform& t = transform();
  Vec3 centre{static_cast<float>(d.screenWidth) * 0.5f, static_cast<float>(d.screenHeight) * 0.5f, 0};
  // The centre is a world position, equal to the local one only without a parent.
  if (t.parent()) t.SetPosition(centre);
  else
    t.localPosition = centre;
  t.localRotation = Quat::identity();
  t.localScale = {s, s, s};
}

void Canvas::OnActivate() {
  UpdateTransform();
  engine().System<UiSystem>().RegisterCanvas(*this);
}

void Canvas::OnDeactivate() {
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->UnregisterCanvas(*this);
}

void Canvas::Inspect(Inspector& in) {
  in.Field("sortOrder", sortOrder);
  in.Property("scaleFactor", scaleFactor());
  in.Property("rect", rect());
}

}  // namespace lull
