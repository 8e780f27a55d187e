#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lull {

AudioClip::AudioClip() : data_(std::make_shared<const Data>()) {}

AudioClip::Data AudioClip::Shaped(int sampleRate, int channels, size_t count, std::string name) {
  AudioClip::Data d;
  d.name = std::move(name);
  if (sampleRate > 0 && (channels == 1 || channels == 2)) {
    d.frequency = sampleRate;
    d.channels = channels;
    d.frames = static_cast<int>(count / static_cast<size_t>(channels));
  }
  return d;
}

AudioClip::AudioClip(int sampleRate, int channels, std::vector<float> samples, std::string name) {
  Data d = Shaped(sampleRate, channels, samples.size(), std::move(name));
  if (d.frames > 0) {
    samples.resize(static_cast<size_t>(d.frames) * static_cast<size_t>(channels));
    d.pcm = std::move(samples);
  }
  data_ = std::make_shared<const Data>(std::move(d));
}

AudioClip::AudioClip(int sampleRate, int channels, std::vector<int16_t> samples, std::string name) {
  Data d = Shaped(sampleRate, channels, samples.size(), std::move(name));
  if (d.frames > 0) {
    samples.resize(static_cast<size_t>(d.frames) * static_cast<size_t>(channels));
    d.pcm16 = std::move(samples);
  }
  data_ = std::make_shared<const Data>(std::move(d));
}

int16_t AudioClip::ToSample16(float x) {
  if (std::isnan(x)) return 0;
  // Rounded half away from zero, as lround would, without its library call (millions of samples
  // per launch): in double, adding the half is exact for these magnitudes and truncation does the rest.
  const double y = static_cast<double>(std::clamp(x, -1.f, 1.f) * 32767.f);
  return static_cast<int16_t>(y < 0 ? y - 0.5 : y + 0.5);
}

float AudioClip::length() const {
  if (data_->frequency <= 0) return 0;
  return static_cast<float>(static_cast<double>(data_->frames) / data_->frequency);
}

}  // namespace lull
