// A sound as PCM: interleaved float samples (-1..1) at a sample rate, mono or stereo. Clips are made
// in code (the app synthesizes its sounds) and are immutable; copies share the samples, and the
// mixer makes one playback buffer per distinct sample set, the first time it is played.
//
// Public surface: AudioClip(sampleRate, channels, samples, name), frequency(), channels(),
// samples(), length(), pcm(), name(), isValid().
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lull {

class AudioClip {
 public:
  // An empty clip: length 0, never audible.
  AudioClip();
  // `samples` holds frames of `channels` values each (left, right for stereo). A channel count other
  // than 1 or 2 or a rate <= 0 makes an empty clip; a trailing partial frame is dropped.
  AudioClip(int sampleRate, int channels, std::vector<float> samples, std::string name = {});

  int frequency() const { return data_->frequency; }         // samples per second per channel
  int channels() const { return data_->channels; }           // 1 or 2 (0 for an empty clip)
  int samples() const { return data_->frames; }              // frames: samples per channel
  float length() const;                                      // seconds at pitch 1
  std::span<const float> pcm() const { return data_->pcm; }  // interleaved, samples() × channels()
  const std::string& name() const { return data_->name; }
  bool isValid() const { return data_->frames > 0; }

 private:
  friend class AudioMixer;
  struct Data {
    int frequency = 0;
    int channels = 0;
    int frames = 0;
    std::vector<float> pcm;
    std::string name;
  };
  // Shared so that copies play from one buffer; the mixer watches it through a weak reference to
  // free the buffer once the last copy is gone.
  std::shared_ptr<const Data> data_;
};

}  // namespace lull
