// A tuning slider that edits one of the touch sensor's speed settings live and shows the value in
// the text of its child object "Value". A later difficulty change overwrites the speed fields again.
// Surface: SliderMode; fields sliderMode, minValue, maxValue; handler SetValue(v).
#pragma once

#include <array>

#include "platform/scene/component.h"

namespace lull {

class Slider;
class Text;

// Which sensor setting the slider edits.
enum class SliderMode { MinSpeed = 0, MaxSpeed = 1, TouchTimeout = 2 };

class UISliderHelper : public Component {
  LULL_COMPONENT(UISliderHelper)
 public:
  SliderMode sliderMode = SliderMode::MinSpeed;
  float minValue = 0;  // the slider's range, in the units of the edited setting
  float maxValue = 1;

  // Handler of the slider's value: shows v and writes it into the sensor.
  void SetValue(float v);

  void OnStart() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  // minSpeed, maxSpeed, or touchLiftTimeout for TouchTimeout and any other mode.
  float GetValue() const;

  Slider* slider = nullptr;  // on this object
  Text* text = nullptr;      // on the child "Value"
  std::array<char, 32> format_{};
};

}  // namespace lull
