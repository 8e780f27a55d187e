#include "ui/pause_stats.h"

#include <algorithm>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "util/tween_utils.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

constexpr float kLineHeight = 60;  // canvas units
constexpr float kLineScale = 320;  // canvas units per (size unit ÷ world unit of distance)
constexpr float kLineInset = 40;   // canvas units the lines start away from the field's centre

void SizeLine(Image* line, float width) {
  if (!line) return;
  if (RectTransform* r = line->rectTransform()) r->sizeDelta = {width, kLineHeight};
}

}  // namespace

void PauseStats::OnActivate() {
  SingletonRegistry& singletons = engine().singletons();
  singletons.Register(*this);
  singletons.Register<PauseStatsState>(*this, this);  // the request the touch sensor writes
  SetShow(false);
  canvasGroup = GetComponent<CanvasGroup>();
  if (canvasGroup) canvasGroup->alpha = 0;
  // Room for the longest figures, so counting up reuses storage.
  scratch_.reserve(64);
}

void PauseStats::OnFrame() {
  Engine& e = engine();
  const float u = e.time().unscaledDeltaTime();
  const ParticleEmissionState* emission = engine().singletons().Get<ParticleEmissionState>();
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  const float size = emission ? emission->size() : 0.f;

  // 1. A full fade in a third of a second.
  float opacity = 0;
  if (canvasGroup) {
    canvasGroup->alpha = mathf::MoveTowards(canvasGroup->alpha, show() ? 1.f : 0.f, 3 * u);
    opacity = canvasGroup->alpha;
  }

  // 2. 0 hidden, about 1.03 halfway, 1 − 1/1024 fully shown; calm motion counts up plainly.
  const UIFlowState* flow = e.singletons().Get<UIFlowState>();
  const bool calm = flow && flow->reduceMotion;
  const float count = calm ? opacity : TweenUtils::Elastic(0, 1, opacity, 1);

  // 3. A full zoom in one second; calm motion leaves the camera where it is (and brings it back
  //    if the setting changed while zoomed).
  camZoom = mathf::MoveTowards(camZoom, show() && !calm ? 1.f : 0.f, u);

  // 4. Far enough back for the whole field.
  const float far = std::max(kRestDistance, size * zoomFactor);
  distance_ = mathf::Lerp(kRestDistance, far, TweenUtils::CubicEaseInOut(0, 1, camZoom));

  // 5. At rest the camera belongs to the screen flow.
  if (distance_ > kRestDistance)
    if (Camera* cam = e.mainCamera()) cam->transform().SetPosition({0, 0, -distance_});

  // 6. The field's size on screen, less the inset.
  lineLength_ = std::max(0.f, size / distance_ * kLineScale - kLineInset);

  // 7. While fading out the texts keep their last values.
  if (show() && sensor) {
    if (sizeText) {
      if (sensor->displaySizeStats) sensor->FloatToSize(count * size, scratch_);
      else
        scratch_.clear();
      sizeText->SetText(scratch_);
    }
    if (timeText) {
      TouchSensor::FloatToTime(count * sensor->currentTime(), scratch_);
      timeText->SetText(scratch_);
    }
  }

  // 8.
  SizeLine(leftLine, count * lineLength_);
  SizeLine(rightLine, count * lineLength_);

  // 9. Centred on the particle field.
  // The emitter is the component that registered the size.
  const Component* emitter = e.singletons().OwnerOf<ParticleEmissionState>();
  if (followField && emission && emitter && sensor)
    transform().localPosition = sensor->WorldToCanvas(emitter->transform().position());
}

void PauseStats::Inspect(Inspector& in) {
  InspectState(in);
  in.Field("zoomFactor", zoomFactor);
  in.Field("leftLine", leftLine);
  in.Field("rightLine", rightLine);
  in.Field("sizeText", sizeText);
  in.Field("timeText", timeText);
  in.Field("followField", followField);
  in.Property("opacity", canvasGroup ? canvasGroup->alpha : 0.f);
  in.Property("distance", distance_);
  in.Property("lineLength", lineLength_);
}

void PauseStats::Needs(Wiring& w) const {
  w.Need<ParticleEmissionState>("ParticleEmissionState");
  w.Need<TouchSensor>("TouchSensor");
}

}  // namespace lull
