// Measures the frame rate over short intervals of unscaled time, shows it as "59.94 FPS" (on a Text
// on the same object, else in the overlay pass) and publishes it as a singleton: the touch sensor
// sizes its speed window from `fps`, so every scene with a sensor needs an active counter.
// Surface: updateInterval; Instance(), fps(); Inspect.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"

namespace lull {

class Text;

class FPSCounter : public Component, public SceneSingleton<FPSCounter> {
  LULL_COMPONENT(FPSCounter)
 public:
  float updateInterval = 0.5f;  // seconds of unscaled time per measuring interval

  // The mean of the per-frame rates (1 / unscaled delta) over the last completed interval, in frames
  // per second; 30 until the first interval completes.
  float fps() const { return fps_; }

  void Inspect(Inspector& in) override;
  void OnActivate() override;
  void OnFrame() override;
  void OnOverlay() override;
  void OnTeardown() override;

 private:
  void FinishInterval();

  float accum = 0;               // sum of the per-frame rates in the current interval, frames per second
  int32_t frames = 0;            // frames counted in the current interval
  float timeleft = 0;            // unscaled seconds left in the current interval
  Text* uiText = nullptr;        // the readout's text element on this object, if any
  Color color = Color::clear();  // the readout's colour; transparent until the first interval ends
  // The readout of the last interval, written in place when an interval ends (never per frame).
  std::array<char, 64> format{};
  uint32_t formatLength = 0;
  float fps_ = 30;
};

}  // namespace lull
