/*
 * Holds a body inside the main camera's visible area and caps its speed, once per late frame.
 * bounds() works out the allowed box anew from the camera, so a changed aspect or field of view
 * takes effect at once, and OnLateFrame clamps the body to it.
 */
#include "app/scenes/stay_in_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

Rect StayInView::bounds() const {
  const Camera* cam = engine().mainCamera();
  if (!cam || !body) return {};
  // The camera looks along +z at the touch plane; the view's half height at the body's depth.
  const Vec3 eye = cam->transform().position();
  // The floor keeps the view's size positive when the body is level with the camera or behind it.
  const float depth = std::max(body->position().z - eye.z, 0.01f);
  const float halfHeight = depth * std::tan(cam->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
  const float halfWidth = halfHeight * cam->aspect();
  const float inset = radius + margin;
  const float left = eye.x - halfWidth + inset, right = eye.x + halfWidth - inset;
  // With the eye at y 0, a half height of 5, a bottomInset of 0.2 and an inset of 0.95, bottom is
  // -5 + 2 + 0.95 = -2.05 and top is 4.05.
  const float bottom = eye.y - halfHeight + 2 * halfHeight * bottomInset + inset;
  // Top may not fall below bottom: std::clamp in OnLateFrame needs ordered limits.
  const float top = std::max(eye.y + halfHeight - inset, bottom);
  return Rect(left, bottom, std::max(right - left, 0.f), top - bottom);
}

void StayInView::OnLateFrame() {
  if (!body) return;
  const Rect box = bounds();
  // This is the empty box returned without a camera; clamping to it would pull the body to the
  // origin.
  if (box.width == 0 && box.height == 0) return;
  Vec3 p = body->position();
  Vec3 v = body->velocity();
  const float speed = v.magnitude();
  // Scaling the whole vector keeps its direction.
  if (speed > maxSpeed) v = v * (maxSpeed / speed);
  // Held at an edge, it keeps no speed across it.
  const Vec3 inside{std::clamp(p.x, box.x, box.x + box.width), std::clamp(p.y, box.y, box.y + box.height), p.z};
  if (inside.x != p.x) v.x = 0;
  if (inside.y != p.y) v.y = 0;
  if (inside.x != p.x || inside.y != p.y) body->SetPosition(inside);
  if (!(v == body->velocity())) body->SetVelocity(v);
}

void StayInView::Inspect(Inspector& in) {
  in.Field("body", body);
  in.Field("radius", radius);
  in.Field("bottomInset", bottomInset);
  in.Field("margin", margin);
  in.Field("maxSpeed", maxSpeed);
  const Rect b = bounds();
  in.Property("bounds", nlohmann::json::array({b.x, b.y, b.width, b.height}));
}

}  // namespace lull
