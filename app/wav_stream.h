// A 16-bit PCM WAV file written while the sound is rendered: samples go to the file as they come,
// so a run of any length holds no more than one block of them. The header's sizes are put right
// when the stream finishes; a stream that is dropped unfinished removes its file. The bytes are
// those WriteWav gives for the same samples.
// Surface: WavStream (Open, Append, Finish, isOpen).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace lull {

class WavStream {
 public:
  WavStream() = default;
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;
  ~WavStream();

  // Creates (or replaces) the file. False, with `error` set, when it cannot be written.
  bool Open(const std::filesystem::path& path, int sampleRate, int channels, std::string* error);
  // Interleaved samples, a whole number of frames; clamped to -1..1.
  void Append(std::span<const float> samples);
  // Writes the sizes (and, for a run of no frames, one frame of silence so the file stays a
  // valid sound). False, with `error` set, when a write failed or the sound outgrew RIFF.
  bool Finish(std::string* error);
  bool isOpen() const { return file_ != nullptr; }

 private:
  void Drop();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int channels_ = 0;
  uint64_t samples_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> block_;  // the bytes of one Append, reused
};

}  // namespace lull
