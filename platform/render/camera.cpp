#include "platform/render/camera.h"

#include "platform/render/render_texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : engine().device().screenWidth; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : engine().device().screenHeight; }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
}

Ray Camera::ScreenPointToRay(Vec3 sp) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  float nx = w > 0 ? sp.x / w * 2.f - 1.f : 0.f;
  float ny = h > 0 ? sp.y / h * 2.f - 1.f : 0.f;
  float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.f);
  Vec3 dirCam{nx * tanHalf * aspect(), ny * tanHalf, 1.f};
  const Transform& t = transform();
  Vec3 dir = (t.rotation() * dirCam).normalized();
  Vec3 origin = t.position() + dir * (nearClipPlane / dirCam.magnitude());
  return {origin, dir};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.f);
  if (cam.z == 0) return {0.5f, 0.5f, 0};
  float nx = cam.x / (cam.z * tanHalf * aspect());
  float ny = cam.y / (cam.z * tanHalf);
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, cam.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

void Camera::OnActivate() { engine().RegisterCamera(this); }
void Camera::OnDeactivate() { engine().UnregisterCamera(this); }

void Camera::Inspect(Inspector& in) {
  in.Field("fieldOfView", fieldOfView);
  in.Field("nearClipPlane", nearClipPlane);
  in.Field("farClipPlane", farClipPlane);
  in.Field("depth", depth);
  in.Field("backgroundColor", backgroundColor);
  in.Property("aspect", aspect());
  in.Property("pixelWidth", pixelWidth());
  in.Property("pixelHeight", pixelHeight());
}

}  // namespace lull
