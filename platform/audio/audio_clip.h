// A sound as PCM: interleaved samples at a sample rate, mono or stereo, held either as floats
// (-1..1) or as 16-bit integers, half the memory, for clips that are only ever handed to the
// playback device. Clips are made in code (the app synthesizes its sounds) and are immutable;
// copies share the samples, and the mixer makes one playback buffer per distinct sample set, the
// first time it is played.
//
// Public surface: AudioClip(sampleRate, channels, samples, name) with float or int16_t samples,
// frequency(), channels(), samples(), length(), pcm(), pcm16(), isCompact(), name(), isValid(),
// ToSample16().
#pragma once

#include <cstdint>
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
  // The same from 16-bit samples (full scale ±32767): a compact clip.
  AudioClip(int sampleRate, int channels, std::vector<int16_t> samples, std::string name = {});

  // A float sample as the 16-bit value a compact clip or a 16-bit device buffer holds.
  static int16_t ToSample16(float x);

  int frequency() const { return data_->frequency; }  // samples per second per channel
  int channels() const { return data_->channels; }    // 1 or 2 (0 for an empty clip)
  int samples() const { return data_->frames; }       // frames: samples per channel
  float length() const;                               // seconds at pitch 1
  // Interleaved, samples() × channels(), in the clip's one form: pcm() of a float clip, pcm16()
  // of a compact one; the other is empty.
  std::span<const float> pcm() const { return data_->pcm; }
  std::span<const int16_t> pcm16() const { return data_->pcm16; }
  bool isCompact() const { return !data_->pcm16.empty(); }
  const std::string& name() const { return data_->name; }
  bool isValid() const { return data_->frames > 0; }

 private:
  friend class AudioMixer;
  struct Data {
    int frequency = 0;
    int channels = 0;
    int frames = 0;
    std::vector<float> pcm;
    std::vector<int16_t> pcm16;
    std::string name;
  };
  // Shape and name of a clip of `count` interleaved samples; frames 0 when the shape is refused.
  static Data Shaped(int sampleRate, int channels, size_t count, std::string name);
  // Shared so that copies play from one buffer; the mixer watches it through a weak reference to
  // free the buffer once the last copy is gone.
  std::shared_ptr<const Data> data_;
};

}  // namespace lull
