#include "core/shared_state.h"

#include "platform/scene/inspector.h"
#include "platform/ui/scroll_rect.h"

namespace lull {

bool UIFlowState::showingStats() const {
  if (!showMenu) return true;
  // Without a scroll view the menu page cannot have been dragged: it counts as resting at the top.
  return scrollRect && scrollRect->verticalNormalizedPosition() < 0.99f;
}

void UIFlowState::InspectState(Inspector& in) {
  in.Field("enableInstructions", enableInstructions);
  in.Field("duration", duration);
  in.Field("useDuration", useDuration);
  in.Field("scrollRect", scrollRect);
  in.Property("showMenu", showMenu);
  in.Property("menuAlpha", menuAlpha());
  in.Property("showingMenu", showingMenu());
  in.Property("showingStats", showingStats());
}

void PauseStatsState::InspectState(Inspector& in) {
  // A property that may be written: a scenario can request the pause as the sensor does.
  in.Field("show", show_);
  in.Property("camZoom", camZoom);
  in.Property("zoomed", zoomed());
}

void ParticleEmissionState::InspectState(Inspector& in) {
  in.Field("startSize", startSize);
  in.Property("size", size());
  in.Property("hasBegun", hasBegun());
}

}  // namespace lull
