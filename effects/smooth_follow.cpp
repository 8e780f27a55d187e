/*
 * Each frame blends the object's position toward a followed object's in two stages: axis weights
 * choose the goal, then smoothing sets the step.
 */
#include "effects/smooth_follow.h"

#include "effects/smoothing.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace lull {

void SmoothFollow::OnFrame() {
  if (!follow) return;
  Transform& t = transform();
  const Vec3 p = t.position();
  const Vec3 target = follow->transform().position() + offset;
  // From x = 0 with target 10 and weight 0.5, the goal is 5; a smoothing factor of 0.1 then moves
  // x to 0.5.
  const Vec3 q{mathf::Lerp(p.x, target.x, scaleAxis.x), mathf::Lerp(p.y, target.y, scaleAxis.y),
               mathf::Lerp(p.z, target.z, scaleAxis.z)};
  t.SetPosition(mathf::Lerp(p, q, SmoothingFactor(engine().time().deltaTime(), smoothness)));
}

void SmoothFollow::Inspect(Inspector& in) {
  in.Field("offset", offset);
  in.Field("scaleAxis", scaleAxis);
  in.Field("follow", follow);
  in.Field("smoothness", smoothness);
}

}  // namespace lull
