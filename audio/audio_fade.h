// Fades the ambient loop of the sound source on the same object in while the user touches at a
// good pace (and the pause statistics are not showing), and out otherwise; optionally only while
// the pointer is inside a region of the screen. The fade runs on the unscaled clock, so it also
// moves while the pause gesture holds the game clock. It starts the source, never stops it.
//
// Public surface: minVolume, maxVolume, fadeSpeed, locationBased, locationRect, locationFeather,
// randomPlayPosition; fade().
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class AudioSource;

class AudioFade : public Component {
  LULL_COMPONENT(AudioFade)
 public:
  float minVolume = 0;              // 0..1, volume at fade 0
  float maxVolume = 1;              // 0..1, volume at fade 1
  float fadeSpeed = 1;              // seconds of real time for a full fade between 0 and 1
  bool locationBased = false;       // weaken the target by the pointer's distance from locationRect
  Rect locationRect{0, 0, 1, 1};    // normalised screen coordinates (0..1, origin bottom-left)
  float locationFeather = 0.2f;     // normalised screen units outside the region over which the
                                    // target falls from full to 0 (0: a hard edge)
  bool randomPlayPosition = false;  // start at a random point of the clip, silently

  // The current fade, 0..1.
  float fade() const { return static_cast<float>(fade_); }

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  // The part of the target left by the pointer's distance from the region, 0..1.
  float LocationFactor() const;

  double fade_ = 0;  // kept in double so that a fadeSpeed worth of frames ends exactly at the target
  AudioSource* audioSource = nullptr;
};

}  // namespace lull
