// Test tones and the measurements read from rendered sound: sines and constant levels made into
// clips, and the RMS level, the pitch (from zero crossings) and the end of the sounding part of a
// stretch of samples. Samples may be interleaved: `stride` steps over the other channels.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace lull::testing {

constexpr int kToneRate = 48000;  // frames per second of every clip made here

// A mono sine of `hz` at `amplitude`, `seconds` long, its amplitude × e^(−decay·t) (0 holds the
// level, 8 per second rings out like a bell). A whole number of periods in the clip loops without
// a seam.
inline AudioClip Sine(float hz, float amplitude, float seconds, float decayPerSecond = 0, std::string name = "sine") {
  const auto frames = static_cast<size_t>(std::lround(seconds * kToneRate));
  std::vector<float> s(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kToneRate;
    s[i] = static_cast<float>(amplitude * std::exp(-decayPerSecond * t) * std::sin(2 * std::numbers::pi * hz * t));
  }
  return AudioClip(kToneRate, 1, std::move(s), std::move(name));
}

// A mono clip holding one value: what a voice adds to the output is readable sample by sample.
inline AudioClip Level(float value, float seconds) {
  return AudioClip(kToneRate, 1, std::vector<float>(static_cast<size_t>(std::lround(seconds * kToneRate)), value),
                   "level");
}

// The RMS of a sine of this amplitude: what a source at volume v renders as v times this.
inline double SineRms(float amplitude) { return amplitude / std::sqrt(2.0); }

// RMS of samples [from, to) of one channel; 0 for an empty stretch.
template <class T> double Rms(std::span<const T> x, size_t from, size_t to, size_t stride = 1) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i * stride]) * static_cast<double>(x[i * stride]);
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The frequency of a steady tone over samples [from, to), from its upward zero crossings; 0 when
// fewer than two fall in the stretch.
template <class T> double ZeroCrossingHz(std::span<const T> x, size_t from, size_t to, int rate, size_t stride = 1) {
  size_t first = 0, last = 0;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (x[(i - 1) * stride] < 0 && x[i * stride] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first) : 0;
}

// Samples up to the last one louder than `threshold` (-80 dBFS by default): where a sound ended.
template <class T> size_t SoundingLength(std::span<const T> x, size_t stride = 1, double threshold = 1e-4) {
  for (size_t i = x.size() / stride; i > 0; --i) {
    if (std::fabs(static_cast<double>(x[(i - 1) * stride])) > threshold) return i;
  }
  return 0;
}

}  // namespace lull::testing
