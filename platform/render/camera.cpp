/*
 * Converts between world space, camera space and pixels, and keeps the camera registered with the
 * engine while it is active. Pixel size comes from the target texture or else the screen; aspect
 * derives from it, and the projection and the point conversions build on both. Everything is
 * computed on each call from the current fields and transform, so nothing needs refreshing after a
 * change.
 */
#include "platform/render/camera.h"

#include "platform/render/render_texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : engine().device().screenWidth; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : engine().device().screenHeight; }

float Camera::aspect() const {
  // Only a positive value overrides; the 0 left by ResetAspect falls through to the pixel size.
  if (aspect_ > 0) return aspect_;
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  Matrix4x4 r;
  float n = nearClipPlane, f = farClipPlane;
  // A size of 0 counts as 1 to avoid dividing by zero; WorldToViewportPoint does the same and must
  // stay in step.
  float size = orthographicSize != 0 ? orthographicSize : 1.f;
  r(0, 0) = 1.f / (size * aspect());
  r(1, 1) = 1.f / size;
  // Maps depth linearly: with n = 1 and f = 3 the scale is 1 and the offset -2, so z = 1 gives -1
  // and z = 3 gives +1.
  r(2, 2) = 2.f / (f - n);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
}

Vec3 Camera::ScreenToTargetPixels(Vec3 p) const {
  const Device& d = engine().device();
  // Without a positive screen size there is no ratio to scale by, so the point passes through
  // unchanged.
  if (targetTexture && d.screenWidth > 0 && d.screenHeight > 0) {
    p.x *= static_cast<float>(targetTexture->width()) / static_cast<float>(d.screenWidth);
    p.y *= static_cast<float>(targetTexture->height()) / static_cast<float>(d.screenHeight);
  }
  return p;
}

Ray Camera::ScreenPointToRay(Vec3 sp) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Pixels become -1..1 across the view: x = 600 of 800 gives 0.5. A zero-sized target is treated
  // as its centre.
  float nx = w > 0 ? sp.x / w * 2.f - 1.f : 0.f;
  float ny = h > 0 ? sp.y / h * 2.f - 1.f : 0.f;
  if (orthographic) {
    // Parallel rays: the screen point picks the origin on the near plane.
    const Transform& t = transform();
    Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
    return {t.position() + t.rotation() * local, t.forward()};
  }
  // Half the view height at distance 1, with degrees turned into radians; a 60 degree view gives
  // about 0.577.
  float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.f);
  Vec3 dirCam{nx * tanHalf * aspect(), ny * tanHalf, 1.f};
  const Transform& t = transform();
  Vec3 dir = (t.rotation() * dirCam).normalized();
  // dirCam has camera-space z = 1, so the near plane lies nearClipPlane × |dirCam| along the ray.
  Vec3 origin = t.position() + dir * (nearClipPlane * dirCam.magnitude());
  return {origin, dir};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.f);
  if (orthographic) {
    float size = orthographicSize != 0 ? orthographicSize : 1.f;
    return {cam.x / (size * aspect()) * 0.5f + 0.5f, cam.y / size * 0.5f + 0.5f, cam.z};
  }
  // A point in the camera's own plane has no projection, so the centre is returned instead of
  // dividing by zero. Points behind the camera do get x and y, but mirrored, so callers must check
  // that z is positive.
  if (cam.z == 0) return {0.5f, 0.5f, 0};
  float nx = cam.x / (cam.z * tanHalf * aspect());
  float ny = cam.y / (cam.z * tanHalf);
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, cam.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

bool Camera::Draws(const SceneObject& o) const { return Draws(o.layer); }

void Camera::SortByDepth(std::span<Camera*> cameras) {
  // Insertion sort: stable, in place, and the list is a handful of cameras.
  for (size_t i = 1; i < cameras.size(); ++i) {
    Camera* c = cameras[i];
    size_t j = i;
    // The strict comparison keeps cameras of equal depth in order; with >= they would swap.
    while (j > 0 && cameras[j - 1]->depth > c->depth) {
      cameras[j] = cameras[j - 1];
      --j;
    }
    cameras[j] = c;
  }
}

void Camera::OnActivate() { engine().RegisterCamera(this, object()); }
void Camera::OnDeactivate() { engine().UnregisterCamera(this); }

void Camera::Inspect(Inspector& in) {
  in.Field("fieldOfView", fieldOfView);
  in.Field("nearClipPlane", nearClipPlane);
  in.Field("farClipPlane", farClipPlane);
  in.Field("depth", depth);
  in.Field("backgroundColor", backgroundColor);
  // The labels follow the order of CameraClearFlags; keep the two lists matched when adding a
  // value.
  in.EnumField("clearFlags", clearFlags, {"SolidColor", "Depth", "Nothing"});
  in.Field("cullingMask", cullingMask);
  in.Field("orthographic", orthographic);
  in.Field("orthographicSize", orthographicSize);
  in.Property("aspect", aspect());
  in.Property("pixelWidth", pixelWidth());
  in.Property("pixelHeight", pixelHeight());
}

}  // namespace lull
