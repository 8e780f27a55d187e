#include "audio/audio_fade.h"

#include <algorithm>
#include <cmath>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/wiring.h"

namespace lull {

void AudioFade::OnStart() {
  audioSource = GetComponent<AudioSource>();
  if (audioSource) audioSource->volume = minVolume;
  fade_ = 0;
}

void AudioFade::OnFrame() {
  if (!audioSource) return;  // nothing to fade on this object
  Engine& e = engine();

  float target = 0;
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  const PauseStatsState* pause = engine().singletons().Get<PauseStatsState>();
  if (sensor && sensor->isTouching() && sensor->isGood() && !(pause && pause->show())) {
    target = 1;
    if (!audioSource->isPlaying()) {
      if (randomPlayPosition) {
        // A (re)start begins silent somewhere inside the loop, so it never sounds like a restart.
        fade_ = 0;
        audioSource->volume = 0;
        audioSource->Play();
        const float length = audioSource->clip ? audioSource->clip->length() : 0.f;
        audioSource->SetTime(e.random().value() * length);
        e.analytics().StartTimedEvent("session_start");
      } else {
        audioSource->Play();
      }
    }
  }
  if (locationBased) target *= LocationFactor();

  // Real time: the fade keeps moving while the pause gesture has stopped the game clock.
  const double dt = e.time().unscaledDeltaTime();
  const double step = fadeSpeed > 0 ? dt / fadeSpeed : 1.0;
  const double gap = target - fade_;
  fade_ = std::fabs(gap) <= step ? double(target) : fade_ + (gap > 0 ? step : -step);
  audioSource->volume = minVolume + (maxVolume - minVolume) * fade();
}

float AudioFade::LocationFactor() const {
  Engine& e = engine();
  const Vec3 pointer = e.input().pointerPosition();
  const float u = mathf::Clamp01(pointer.x / static_cast<float>(e.device().screenWidth));
  const float v = mathf::Clamp01(pointer.y / static_cast<float>(e.device().screenHeight));
  // The nearest point of the region; min/max keep a rectangle of negative size well-formed.
  const Rect& r = locationRect;
  const float nu = mathf::Clamp(u, std::min(r.xMin(), r.xMax()), std::max(r.xMin(), r.xMax()));
  const float nv = mathf::Clamp(v, std::min(r.yMin(), r.yMax()), std::max(r.yMin(), r.yMax()));
  const float dist = Vec2{u - nu, v - nv}.magnitude();
  if (locationFeather <= 0) return dist > 0 ? 0.f : 1.f;  // no feather: a hard edge, not 0 / 0
  return 1 - mathf::Clamp01(dist / locationFeather);
}

void AudioFade::Inspect(Inspector& in) {
  in.Field("minVolume", minVolume);
  in.Field("maxVolume", maxVolume);
  in.Field("fadeSpeed", fadeSpeed);
  in.Field("locationBased", locationBased);
  // (x, y, width, height), the same four numbers as a 4-vector.
  Vec4 rect{locationRect.x, locationRect.y, locationRect.width, locationRect.height};
  in.Field("locationRect", rect);
  if (in.mode() == Inspector::Mode::Write) locationRect = Rect(rect.x, rect.y, rect.z, rect.w);
  in.Field("locationFeather", locationFeather);
  in.Field("randomPlayPosition", randomPlayPosition);
  in.Property("fade", fade());
}

void AudioFade::Needs(Wiring& w) const {
  w.Need<TouchSensor>("TouchSensor");
  w.Need<PauseStatsState>("PauseStatsState");
}

}  // namespace lull
