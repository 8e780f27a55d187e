/*
 * Eases the object toward a target chosen afresh each frame, so the transform's position is the
 * only motion state carried over.
 */
#include "effects/touch_follow.h"

#include "core/touch_sensor.h"
#include "effects/smoothing.h"
#include "effects/world_plane.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/transform.h"
#include "platform/scene/wiring.h"

namespace lull {

void TouchFollow::OnFrame() {
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  // Stays the target when no sensor is registered, so the object still returns to rest.
  Vec3 target = neutralTarget;
  if (sensor && ((sensor->isTouching() && sensor->isGood()) || (followInstructions && sensor->isInstruction())))
    target = PointOnTouchPlane(sensor->mouseRay());
  Transform& t = transform();
  // At dt 0.02 and smoothness 0.1 the factor is 0.2: 10 units away, it moves 2.
  t.SetPosition(mathf::Lerp(t.position(), target, SmoothingFactor(engine().time().deltaTime(), smoothness)));
}

void TouchFollow::Inspect(Inspector& in) {
  in.Field("smoothness", smoothness);
  in.Field("neutralTarget", neutralTarget);
  in.Field("followInstructions", followInstructions);
}

void TouchFollow::Needs(Wiring& w) const { w.Need<TouchSensor>("TouchSensor"); }

}  // namespace lull
