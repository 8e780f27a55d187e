// Test helpers for the soundscape: a looping test tone, and a capture of what the mixer renders in
// OpenAL's loopback mode, kept frame by frame so levels and pitch can be read per frame.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"

namespace lull::testing_audio {

constexpr int kRate = 48000;

// A mono sine that loops without a seam (a whole number of periods in the clip).
inline AudioClip Tone(float hz = 440, float amplitude = 0.5f, float seconds = 1) {
  const auto frames = static_cast<size_t>(std::lround(seconds * kRate));
  std::vector<float> s(frames);
  for (size_t i = 0; i < frames; ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
  return AudioClip(kRate, 1, std::move(s), "tone");
}

// The RMS of a full-volume Tone: what a source at volume v renders as v times this.
inline double ToneRms(float amplitude = 0.5f) { return amplitude / std::sqrt(2.0); }

class SoundCapture {
 public:
  explicit SoundCapture(Engine& engine) : mixer_(engine.System<AudioMixer>()) {
    mixer_.SetMode(AudioMixer::Mode::Loopback);
    mixer_.SetSampleRate(kRate);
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
    const size_t a = Begin(from), b = frameEnds_.at(to);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(left_[i]) * left_[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
  }
  double Rms(size_t frame) const { return Rms(frame, frame); }
  // The frequency of a steady tone over frames [from, to], from its upward zero crossings.
  double Frequency(size_t from, size_t to) const {
    const size_t a = Begin(from), b = frameEnds_.at(to);
    size_t first = 0, last = 0;
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
      if (left_[i - 1] < 0 && left_[i] >= 0) {
        if (crossings == 0) first = i;
        last = i;
        ++crossings;
      }
    return crossings > 1 ? (crossings - 1) * double(kRate) / double(last - first) : 0;
  }

 private:
  size_t Begin(size_t frame) const { return frame == 0 ? 0 : frameEnds_.at(frame - 1); }

  AudioMixer& mixer_;
  std::vector<float> left_;
  std::vector<size_t> frameEnds_;
};

}  // namespace lull::testing_audio
