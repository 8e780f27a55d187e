// Stand-ins for the members that the screen flow, the pause overlay and the progress emitter share
// with the layers below them (core/shared_state.h), for tests of a lower layer without those
// components: plain values the test sets, registered on the test's own engine after its scene is
// created, e.g. `engine.singletons().Register<UIFlowState>(flow)`. Keep them alive as long as the
// engine (declare them before it). SizeEmission is the one component: the pause overlay follows
// the object of the emitter whose size it shows.
#pragma once

#include "core/shared_state.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace lull::testing {

struct FlowStandIn : UIFlowState {
  // The menu fade and whether the menu page is current.
  void Set(float fade, bool menuPage) {
    alpha = fade;
    showMenu = menuPage;
  }
};

struct PauseStandIn : PauseStatsState {
  void SetZoom(float z) { camZoom = z; }
};

// Starts at its resting size, as the emitter is once active.
struct EmissionStandIn : ParticleEmissionState {
  EmissionStandIn() { size_ = startSize; }
  void SetSize(float s) { size_ = s; }
};

// A progress emitter whose size a test sets, registered at activation as the real one is.
class SizeEmission : public Component, public ParticleEmissionState {
  LULL_COMPONENT(ParticleEmission)
 public:
  void SetSize(float s) { size_ = s; }
  void OnActivate() override {
    engine().singletons().Register<ParticleEmissionState>(*this, this);
    size_ = startSize;
  }
  void Inspect(Inspector& in) override { InspectState(in); }
};

}  // namespace lull::testing
