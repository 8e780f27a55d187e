#include "app/scenes/pause_hint.h"

#include "core/shared_state.h"
#include "localization/ui_localizer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/wiring.h"

namespace lull {

void PauseHint::OnFrame() {
  if (!label) return;
  if (!pause || !pause->show()) return;
  // Fingers on the screen hold it as surely as the key; the key names itself only when no finger
  // is down.
  const Input& in = engine().input();
  const std::string& want = in.GetKey(Key::Space) && in.touchCount() < 2 ? keyText : touchText;
  if (label->key == want) return;
  label->key = want;
  label->UpdateLocalization();
}

void PauseHint::Inspect(Inspector& in) {
  in.Field("keyText", keyText);
  in.Field("touchText", touchText);
}

void PauseHint::Needs(Wiring& w) const { w.Need(pause, "PauseStatsState"); }

}  // namespace lull
