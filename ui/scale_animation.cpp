/*
 * Animate() sets the first scale and arms the pop; OnFrame then carries it on with game time, so a
 * stopped game clock holds the object mid-growth.
 */
#include "ui/scale_animation.h"

#include <nlohmann/json.hpp>

#include "core/shared_state.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

void ScaleAnimation::Animate() {
  // Calm motion: the value changes without the pop.
  if (const UIFlowState* flow = engine().singletons().Get<UIFlowState>(); flow && flow->reduceMotion) {
    transform().localScale = Vec3::one() * endScale;
    // A pop already under way has to end here too, or the next OnFrame would write its own scale
    // over endScale.
    animate = false;
    time = 0;
    return;
  }
  transform().localScale = Vec3::one() * startScale;
  time = 0;
  animate = true;
}

void ScaleAnimation::OnFrame() {
  if (!animate) return;
  time = mathf::Clamp01(time + engine().time().deltaTime());
  // With the default scales, a time of 0.25 gives a factor of 0.5 and a scale of 0.875.
  transform().localScale = Vec3::one() * mathf::Lerp(startScale, endScale, 2 * time);
  if (time >= 1) {
    animate = false;
    time = 0;
  }
}

void ScaleAnimation::Inspect(Inspector& in) {
  in.Field("startScale", startScale);
  in.Field("endScale", endScale);
  in.Property("animating", animate);
  in.Property("time", time);
  in.Handler("Animate", [this](const nlohmann::json&) { Animate(); });
}

}  // namespace lull
