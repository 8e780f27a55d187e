// A capture of what the mixer renders in OpenAL's loopback mode, kept frame by frame so levels
// and pitch can be read per frame; the test tones come from tests/testing/tone.h.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "tests/testing/tone.h"

namespace lull::testing {

// A mono sine that loops without a seam (a whole number of periods in the clip).
inline AudioClip Tone(float hz = 440, float amplitude = 0.5f, float seconds = 1) {
  return Sine(hz, amplitude, seconds, 0, "tone");
}

// The RMS of a full-volume Tone: what a source at volume v renders as v times this.
inline double ToneRms(float amplitude = 0.5f) { return SineRms(amplitude); }

// 480 Hz puts exactly 8 periods into each 1/60 s frame, so one frame's RMS is the tone's own.
// Lives as long as the program, so no source outlives its clip.
inline const AudioClip& Tone480() {
  static const AudioClip clip = Tone(480);
  return clip;
}

class SoundCapture {
 public:
  explicit SoundCapture(Engine& engine) : mixer_(engine.System<AudioMixer>()) {
    mixer_.SetMode(AudioMixer::Mode::Loopback);
    mixer_.SetSampleRate(kToneRate);
    mixer_.SetRenderSink([this](std::span<const float> s) {
      for (size_t i = 0; i + 1 < s.size(); i += 2) left_.push_back(s[i]);
      frameEnds_.push_back(left_.size());
    });
  }

  // Frames rendered so far (one per engine frame once the output is open).
  size_t frames() const { return frameEnds_.size(); }
  size_t lastFrame() const { return frameEnds_.size() - 1; }

  // RMS of the left channel over rendered frames [from, to].
  double Rms(size_t from, size_t to) const {
    return testing::Rms(std::span<const float>(left_), Begin(from), frameEnds_.at(to));
  }
  double Rms(size_t frame) const { return Rms(frame, frame); }
  // The frequency of a steady tone over frames [from, to], from its upward zero crossings.
  double Frequency(size_t from, size_t to) const {
    return ZeroCrossingHz(std::span<const float>(left_), Begin(from), frameEnds_.at(to), kToneRate);
  }

 private:
  size_t Begin(size_t frame) const { return frame == 0 ? 0 : frameEnds_.at(frame - 1); }

  AudioMixer& mixer_;
  std::vector<float> left_;
  std::vector<size_t> frameEnds_;
};

}  // namespace lull::testing
