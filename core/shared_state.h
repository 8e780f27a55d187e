// The members of three upper-layer singletons that the layers below them follow every frame: the
// screen flow's settings, menu fade and current page (UIFlow, ui/), the pause request (PauseStats,
// ui/) and the progress emitter's size (ParticleEmission, effects/). They are plain values with the
// values they hold from creation. Each owner derives from its struct, drives the members in its own
// hooks and registers the struct with its engine next to itself, so a reader below asks
// `engine().singletons().Get<UIFlowState>()` and depends on this header only, never on the layer above.
//
// Surface: UIFlowState (enableInstructions, duration, useDuration, reduceMotion, scrollRect; menuAlpha(),
// showingMenu(), showingStats()), PauseStatsState (show()/SetShow, zoomed()), ParticleEmissionState
// (startSize; size(), hasBegun()); each InspectState(Inspector&) for its owner's Inspect.
#pragma once

namespace lull {

class Inspector;
class ScrollRect;

struct UIFlowState {
  bool enableInstructions = true;  // guided instructions are switched on in the settings
  float duration = 10;             // chosen session length, minutes; 31 or more means unlimited
  bool useDuration = true;         // a session length applies (duration < 31)
  // Calm motion: nothing pulses, the pause overlay leaves the camera where it is, particles drift
  // gently; what shows progress (the field growing) stays.
  bool reduceMotion = false;
  // The two-page scroll view: vertical normalized position 1 has the content at its top (menu page).
  ScrollRect* scrollRect = nullptr;

  // The menu fade: 0 hidden (the user exercises), 1 fully shown.
  float menuAlpha() const { return alpha; }
  // The menu page is current and its overlay at least partly visible.
  bool showingMenu() const { return showMenu && alpha > 0; }
  // The statistics page is current, or the menu page is being dragged away from its rest.
  bool showingStats() const;

  void InspectState(Inspector& in);

 protected:
  float alpha = 0;        // menu fade, 0..1
  bool showMenu = false;  // the menu page is current (false: the statistics page)
};

struct PauseStatsState {
  // The pause statistics are requested (written by the touch sensor every frame).
  bool show() const { return show_; }
  void SetShow(bool on) { show_ = on; }
  // The overlay's camera zoom is anywhere but exactly at rest: it is moving the main camera.
  bool zoomed() const { return camZoom > 0; }

  void InspectState(Inspector& in);

 protected:
  bool show_ = false;
  float camZoom = 0;  // zoom-out progress of the overlay's camera, 0..1
};

struct ParticleEmissionState {
  float startSize = 1;  // resting particle size, size units (20 size units span the screen width)

  // The current particle size, size units: how far the session has grown. 0 until the owner's
  // activation, then from startSize.
  float size() const { return size_; }
  // The size has grown past its resting value.
  bool hasBegun() const { return size_ > startSize + 0.0001f; }

  void InspectState(Inspector& in);

 protected:
  float size_ = 0;
};

}  // namespace lull
