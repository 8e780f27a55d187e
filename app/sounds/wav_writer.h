// Writes a Pcm to a RIFF/WAVE file, as 16-bit integer PCM or 32-bit float, so synthesized sounds
// can be listened to and measured with ordinary tools.
//   enum class WavFormat; bool WriteWav(path, const Pcm&, WavFormat, std::string* error);
//   std::vector<uint8_t> EncodeWav(const Pcm&, WavFormat, std::string* error); int16_t Pcm16Sample(float);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sounds/sound_synth.h"

namespace lull {

enum class WavFormat {
  Pcm16,    // samples clamped to -1..1 and rounded to the nearest of 65535 steps
  Float32,  // samples stored as they are (IEEE float, format tag 3)
};

// One sample as 16-bit PCM: clamped to -1..1 (NaN is silence) and rounded to the nearest step.
int16_t Pcm16Sample(float s);

// The whole file in memory. Empty with `error` set when the Pcm is malformed (no channels, a
// sample count that is not a whole number of frames, a bad rate) or too large for RIFF.
std::vector<uint8_t> EncodeWav(const Pcm& pcm, WavFormat format, std::string* error);

// Encodes and writes the file, replacing any file at `path`. False with `error` set on failure.
bool WriteWav(const std::filesystem::path& path, const Pcm& pcm, WavFormat format, std::string* error);

}  // namespace lull
