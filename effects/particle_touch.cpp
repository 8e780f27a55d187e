/*
 * Places an object under the pointer and drives an emitter from the press and the pace tester's
 * verdict. Start stores the emitter's configured rate, and each frame then overwrites that rate
 * with a scaled copy. The pointer position feeds the ray, and the ray feeds the placement.
 */
#include "effects/particle_touch.h"

#include "core/touch_tester.h"
#include "effects/world_plane.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/transform.h"

namespace lull {

Vec3 ParticleTouch::mousePosition() const {
  Engine& e = engine();
  Vec3 p = e.input().pointerPosition();
  const Camera* cam = e.mainCamera();
  return cam ? cam->ScreenToTargetPixels(p) : p;
}

Ray ParticleTouch::mouseRay() const {
  const Camera* cam = engine().mainCamera();
  return cam ? cam->ScreenPointToRay(mousePosition()) : Ray{};
}

void ParticleTouch::OnStart() {
  if (!particles) return;
  particles->emission.enabled = false;
  // Must be read before the first frame update, which overwrites rateOverTime.
  baseEmission = particles->emission.rateOverTime;
}

void ParticleTouch::OnFrame() {
  // Without a main camera the ray is only a default one, so the object keeps its place.
  if (engine().mainCamera()) transform().SetPosition(PointOnTouchPlane(mouseRay()));
  if (!particles) return;
  particles->emission.enabled = engine().input().pointerHeld();
  // With a base of 30 and goodness 0.5 the rate is 15; without a tester it is 0, even while
  // pressed.
  particles->emission.rateOverTime = touchTester && touchTester->allGood() ? touchTester->goodness * baseEmission : 0.f;
}

void ParticleTouch::Inspect(Inspector& in) {
  in.Field("touchTester", touchTester);
  in.Field("particles", particles);
  in.Field("baseEmission", baseEmission);
  in.Property("mousePosition", mousePosition());
  const Ray ray = mouseRay();
  in.Property("mouseRay", nlohmann::json{{"origin", ray.origin}, {"direction", ray.direction}});
}

}  // namespace lull
