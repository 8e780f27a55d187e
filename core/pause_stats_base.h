// The members of the pause statistics overlay that other components follow: the pause request,
// written by the touch sensor every frame, and whether the overlay is moving the main camera.
// PauseStats (ui/) derives from it and drives the zoom.
// Surface: show()/SetShow, zoomed(); Instance(). A derived class calls OnActivate/OnTeardown/Inspect
// of this base.
#pragma once

#include "core/singleton.h"
#include "platform/scene/component.h"

namespace lull {

class PauseStatsBase : public Component, public Singleton<PauseStatsBase> {
 public:
  // The pause statistics are requested.
  bool show() const { return show_; }
  void SetShow(bool on) { show_ = on; }
  // The overlay's camera zoom is anywhere but exactly at rest.
  bool zoomed() const { return camZoom > 0; }

  void OnActivate() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 protected:
  bool show_ = false;
  float camZoom = 0;  // zoom-out progress of the overlay's camera, 0..1
};

}  // namespace lull
