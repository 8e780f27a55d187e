// Lets the user hear (and feel) the pace with eyes closed: when the stroke leaves the sensor's good
// band and stays out of it for `holdTime`, the source on the same object plays a one-shot cue, a
// bright one for too fast and a low one for too slow, and with vibration on the device gives a
// short pulse. One cue per excursion: the next needs the pace back in the band for `holdTime` (or a
// move to the other side of it), and never sooner than `minInterval` after the last cue. Nothing is
// played while the pace is good, while the finger is up or while the pause statistics show. The
// ambient bed's own fade (AudioFade) is left alone; the cues are a source of their own.
//
// Public surface: PaceCueMode; PaceCueSide; PaceCueEvent; mode, cueVolume, holdTime, minInterval,
// fastClip, slowClip; events(), cueCount().
#pragma once

#include <array>
#include <span>

#include "platform/scene/component.h"

namespace lull {

class AudioClip;
class AudioSource;

// What the user chose on the settings card; the values are the stored ones.
enum class PaceCueMode { Off = 0, Sound = 1, SoundAndVibration = 2 };
enum class PaceCueSide { None = 0, TooFast = 1, TooSlow = 2 };

struct PaceCueEvent {
  float time = 0;  // seconds of unscaled time since the engine started
  PaceCueSide side = PaceCueSide::None;
  bool vibrated = false;
};

class PaceCues : public Component {
  LULL_COMPONENT(PaceCues)
 public:
  static constexpr int kMaxEvents = 64;  // cues kept for inspection; later ones are counted only

  PaceCueMode mode = PaceCueMode::Sound;
  float cueVolume = 0.7f;               // 0..1, one-shot volume scale of a cue (under the source's volume)
  float holdTime = 0.5f;                // seconds of real time the pace must stay out of (or back in) the band
  float minInterval = 4;                // seconds of real time between two cues, at least
  const AudioClip* fastClip = nullptr;  // not owned: the too-fast cue
  const AudioClip* slowClip = nullptr;  // not owned: the too-slow cue

  // The first kMaxEvents cues given, oldest first, and how many were given in all.
  std::span<const PaceCueEvent> events() const { return {events_.data(), static_cast<size_t>(kept_)}; }
  int cueCount() const { return count_; }

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  void Give(PaceCueSide side);

  AudioSource* source_ = nullptr;
  PaceCueSide out_ = PaceCueSide::None;   // the side the pace is on now, if out of the band
  PaceCueSide cued_ = PaceCueSide::None;  // the side of the excursion already cued
  float outTime_ = 0;                     // seconds on the side `out_`
  float backTime_ = 0;                    // seconds back in the band
  float sinceCue_ = 1e6f;                 // seconds since the last cue
  std::array<PaceCueEvent, kMaxEvents> events_{};
  int kept_ = 0;
  int count_ = 0;
};

}  // namespace lull
