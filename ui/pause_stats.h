// The pause statistics overlay: while the pause gesture is held (the touch sensor sets `show` every
// such frame and stops the clock) it fades in on the UI canvas over the particle field, pulls the
// main camera back until the whole grown field fits the view, stretches two lines out from it with
// the field's size on screen, and counts the session's size and time up with an elastic overshoot.
// Runs on unscaled time, since game time stands still while it shows.
//
// Public surface: fields zoomFactor, leftLine, rightLine, sizeText, timeText; show()/SetShow and
// zoomed() (PauseStatsState, registered with it at activation); Instance(). The component's object
// is a UI element on the full-screen canvas with a CanvasGroup; its local position is canvas units.
#pragma once

#include <string>

#include "core/shared_state.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"

namespace lull {

class CanvasGroup;
class Image;
class Text;

class PauseStats : public Component, public PauseStatsState, public SceneSingleton<PauseStats> {
  LULL_COMPONENT(PauseStats)
 public:
  float zoomFactor = 1.5f;     // camera distance per size unit when fully zoomed out, world units
  Image* leftLine = nullptr;   // extends to the left of the particle field
  Image* rightLine = nullptr;  // extends to the right
  Text* sizeText = nullptr;    // the session size
  Text* timeText = nullptr;    // the session time
  // Placed on the particle field each frame; false: the overlay keeps the place the scene gave it
  // (the middle of the screen), whatever the field's place.
  bool followField = true;

  // Camera distance from the scene origin at rest, world units.
  static constexpr float kRestDistance = 20;

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  CanvasGroup* canvasGroup = nullptr;  // the overlay's own group
  float distance_ = kRestDistance;     // the last viewing distance d, world units
  float lineLength_ = 0;               // the last full line length L, canvas units
  std::string scratch_;                // formatted figures, reused
};

}  // namespace lull
