/*
 * Couples a slider to one field of the touch sensor, picked by the mode. At start the sensor's
 * current value seeds the slider; after that values flow the other way, through SetValue into the
 * sensor and the label.
 */
#include "ui/ui_slider_helper.h"

#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/touch_sensor.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/scene/wiring.h"

namespace lull {

// Without a sensor this gives 0, which may lie outside minValue..maxValue.
float UISliderHelper::GetValue() const {
  const TouchSensor* s = engine().singletons().Get<TouchSensor>();
  if (!s) return 0;
  switch (sliderMode) {
    case SliderMode::MinSpeed:
      return s->minSpeed;
    case SliderMode::MaxSpeed:
      return s->maxSpeed;
    default:
      return s->touchLiftTimeout;
  }
}

// Stores v unclamped, and the label updates even when no sensor exists. The mode switch must stay
// in step with GetValue's.
void UISliderHelper::SetValue(float v) {
  if (text) {
    // The shortest decimal that reads back as the same float, with a decimal point: 0.5, 12, 0.1.
    auto r = std::to_chars(format_.data(), format_.data() + format_.size(), v);
    // to_chars writes no terminator, so the length comes from r.ptr: 0.5 gives 3 characters.
    // Shorter exponent forms win, so 0.0001 shows as 1e-04.
    text->SetText(std::string_view(format_.data(), static_cast<size_t>(r.ptr - format_.data())));
  }
  TouchSensor* s = engine().singletons().Get<TouchSensor>();
  if (!s) return;
  switch (sliderMode) {
    case SliderMode::MinSpeed:
      s->minSpeed = v;
      break;
    case SliderMode::MaxSpeed:
      s->maxSpeed = v;
      break;
    default:
      s->touchLiftTimeout = v;
      break;
  }
}

void UISliderHelper::OnStart() {
  slider = GetComponent<Slider>();
  if (SceneObject* child = object().Find("Value")) text = child->GetComponent<Text>();
  if (!slider) return;
  // The range is set first, so the value never meets the slider's earlier limits.
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->SetValue(GetValue());
}

void UISliderHelper::Inspect(Inspector& in) {
  in.EnumField("sliderMode", sliderMode, {"MinSpeed", "MaxSpeed", "TouchTimeout"});
  in.Field("minValue", minValue);
  in.Field("maxValue", maxValue);
  // at(0) throws when the argument array is empty.
  in.Handler("SetValue", [this](const nlohmann::json& a) { SetValue(a.at(0).get<float>()); });
}

void UISliderHelper::Needs(Wiring& w) const { w.Need<TouchSensor>("TouchSensor"); }

}  // namespace lull
