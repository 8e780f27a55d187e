/*
 * Shows a text at full strength, then fades it out, deriving its alpha from the time since Show.
 * Calling Show again restarts the count.
 */
#include "app/scenes/cleared_notice.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/text.h"

namespace lull {

void ClearedNotice::Show() {
  shownAt_ = engine().time().unscaledTime();
  Apply();
}

// With showSeconds 2 and fadeSeconds 1, the alpha 2.25 seconds in is 1 - 0.25 = 0.75. A zero fade
// cuts straight to 0, avoiding a division by zero.
float ClearedNotice::shownAlpha() const {
  if (shownAt_ < 0) return 0;
  const float since = engine().time().unscaledTime() - shownAt_;
  if (since <= showSeconds) return 1;
  return fadeSeconds > 0 ? std::clamp(1 - (since - showSeconds) / fadeSeconds, 0.f, 1.f) : 0.f;
}

void ClearedNotice::Apply() {
  if (!text) return;
  Color c = text->color();
  c.a = shownAlpha();
  text->SetColor(c);
}

void ClearedNotice::OnActivate() { Apply(); }

void ClearedNotice::OnFrame() {
  if (shownAt_ < 0) return;
  Apply();
  // Apply has already written the zero alpha, so later frames can return early.
  if (shownAlpha() == 0) shownAt_ = -1;
}

void ClearedNotice::Inspect(Inspector& in) {
  in.Field("showSeconds", showSeconds);
  in.Field("fadeSeconds", fadeSeconds);
  in.Property("shownAlpha", shownAlpha());
  in.Handler("Show", [this](const nlohmann::json&) { Show(); });
}

}  // namespace lull
