#include "audio/pace_cues.h"

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/wiring.h"

namespace lull {

void PaceCues::OnStart() { source_ = GetComponent<AudioSource>(); }

void PaceCues::OnFrame() {
  Engine& e = engine();
  // Real time, as the sound fades: the pause gesture stops the game clock, not the ear.
  const float dt = e.time().unscaledDeltaTime();
  sinceCue_ += dt;

  const TouchSensor* sensor = e.singletons().Get<TouchSensor>();
  const PauseStatsState* pause = e.singletons().Get<PauseStatsState>();
  // Only a held finger is measured: after a lift the sensor keeps its last speed for the lift
  // timeout, which says nothing about the pace.
  const bool measuring = mode != PaceCueMode::Off && sensor && sensor->isTouching() && e.input().pointerHeld() &&
                         !(pause && pause->show());
  if (!measuring) {
    out_ = cued_ = PaceCueSide::None;
    outTime_ = backTime_ = 0;
    return;
  }

  PaceCueSide now = PaceCueSide::None;
  if (sensor->isTooFast()) now = PaceCueSide::TooFast;
  else if (sensor->isTooSlow())
    now = PaceCueSide::TooSlow;

  if (now == PaceCueSide::None) {
    out_ = PaceCueSide::None;
    outTime_ = 0;
    // Back in the band (a speed window still filling counts as neither in nor out).
    if (sensor->isGood()) {
      backTime_ += dt;
      if (backTime_ >= holdTime) cued_ = PaceCueSide::None;
    }
    return;
  }
  backTime_ = 0;
  if (now != out_) {
    out_ = now;
    outTime_ = 0;
  }
  outTime_ += dt;
  if (outTime_ >= holdTime && cued_ != now && sinceCue_ >= minInterval) Give(now);
}

void PaceCues::Give(PaceCueSide side) {
  cued_ = side;
  sinceCue_ = 0;
  const AudioClip* clip = side == PaceCueSide::TooFast ? fastClip : slowClip;
  // A clip still being prepared (the desktop makes them in the background) has no samples yet: the
  // cue is then felt and counted, not heard.
  if (source_ && clip && clip->isValid()) source_->PlayOneShot(clip, cueVolume);
  const bool vibrate = mode == PaceCueMode::SoundAndVibration;
  if (vibrate) engine().deviceServices().Vibrate();
  if (kept_ < kMaxEvents) events_[static_cast<size_t>(kept_++)] = {engine().time().unscaledTime(), side, vibrate};
  ++count_;
}

void PaceCues::Inspect(Inspector& in) {
  in.EnumField("mode", mode, {"Off", "Sound", "SoundAndVibration"});
  in.Field("cueVolume", cueVolume);
  in.Field("holdTime", holdTime);
  in.Field("minInterval", minInterval);
  in.Property("cueCount", count_);
}

void PaceCues::Needs(Wiring& w) const {
  w.Need<TouchSensor>("TouchSensor");
  w.Need<PauseStatsState>("PauseStatsState");
}

}  // namespace lull
