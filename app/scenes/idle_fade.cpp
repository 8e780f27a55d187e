/*
 * Each late frame steps a visibility factor toward 1 or 0 by the time since the last touch and
 * multiplies it into the alpha captured at activation.
 */
#include "app/scenes/idle_fade.h"

#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/text.h"

namespace lull {

void IdleFade::OnActivate() {
  if (text) base_ = text->color();
}

void IdleFade::OnLateFrame() {
  if (!text) return;
  const Time& time = engine().time();
  if (engine().input().touchCount() > 0 || engine().input().pointerHeld()) lastTouch_ = time.time();
  const float target = time.time() - lastTouch_ <= idleDelay ? 1.f : 0.f;
  // With fadeTime 2, a 0.1 s frame moves 0.05; zero or less jumps the full range at once.
  visibility_ = mathf::MoveTowards(visibility_, target, fadeTime > 0 ? time.deltaTime() / fadeTime : 1.f);
  Color c = base_;
  // Scaling the current colour instead would compound the fade every frame.
  c.a *= visibility_;
  if (c != text->color()) text->SetColor(c);
}

void IdleFade::Inspect(Inspector& in) {
  in.Field("text", text);
  in.Field("idleDelay", idleDelay);
  in.Field("fadeTime", fadeTime);
  in.Property("visibility", visibility_);
}

}  // namespace lull
