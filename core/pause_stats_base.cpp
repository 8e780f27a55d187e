#include "core/pause_stats_base.h"

#include "platform/scene/inspector.h"

namespace lull {

void PauseStatsBase::OnActivate() { Register(this); }

void PauseStatsBase::OnTeardown() { Unregister(this); }

void PauseStatsBase::Inspect(Inspector& in) {
  // A property that may be written: a scenario can request the pause as the sensor does.
  in.Field("show", show_);
  in.Property("camZoom", camZoom);
  in.Property("zoomed", zoomed());
}

}  // namespace lull
