/*
 * Validates the samples and packs them into one immutable shared block; both constructors set
 * data_, so the accessors need no null check.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

namespace lull {

AudioClip::AudioClip() : data_(std::make_shared<const Data>()) {}

AudioClip::AudioClip(int sampleRate, int channels, std::vector<float> samples, std::string name) {
  Data d;
  d.name = std::move(name);
  if (sampleRate > 0 && (channels == 1 || channels == 2)) {
    d.frequency = sampleRate;
    d.channels = channels;
    // Integer division drops a partial frame: 7 stereo values make 3 frames, and the resize keeps
    // 6.
    d.frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    samples.resize(static_cast<size_t>(d.frames) * static_cast<size_t>(channels));
    d.pcm = std::move(samples);
  }
  data_ = std::make_shared<const Data>(std::move(d));
}

float AudioClip::length() const {
  if (data_->frequency <= 0) return 0;
  return static_cast<float>(static_cast<double>(data_->frames) / data_->frequency);
}

}  // namespace lull
