/*
 * Each frame eases the object's local z toward one of two depths, chosen by the pointer's press.
 */
#include "effects/touch_zoom.h"

#include "effects/smoothing.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/transform.h"

namespace lull {

void TouchZoom::OnFrame() {
  Engine& e = engine();
  const bool pressed = e.input().pointerHeld();
  const float z = pressed ? near : far;
  const float s = pressed ? smoothIn : smoothOut;
  // A reference, so the write to z below changes the transform directly.
  Vec3& p = transform().localPosition;
  // From -20 toward -2 with smoothIn 10 and dt 0.02, the factor is 0.002 and z becomes -19.964.
  p.z = mathf::Lerp(p.z, z, SmoothingFactor(e.time().deltaTime(), s));
}

void TouchZoom::Inspect(Inspector& in) {
  in.Field("near", near);
  in.Field("far", far);
  in.Field("smoothIn", smoothIn);
  in.Field("smoothOut", smoothOut);
}

}  // namespace lull
