/*
 * Streams float samples to disk as little-endian 16-bit PCM behind a header made for an empty
 * sound, then seeks back to fill in its two sizes. A non-null file_ marks a stream in progress. A
 * short write only sets failed_, which makes later Append calls do nothing and surfaces in
 * Finish's result, so even a true from Open doesn't prove the header was written.
 */
#include "app/wav_stream.h"

#include <limits>

#include "app/sounds/wav_writer.h"

namespace lull {

namespace {

constexpr long kRiffSizeAt = 4, kDataSizeAt = 40;

bool PutU32At(std::FILE* f, long at, uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  return std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(b, 1, 4, f) == 4;
}

}  // namespace

WavStream::~WavStream() { Drop(); }

// Finish clears file_ on success, so the destructor's call then leaves the completed file in
// place.
void WavStream::Drop() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

bool WavStream::Open(const std::filesystem::path& path, int sampleRate, int channels, std::string* error) {
  Drop();
  // The header of an empty sound of this shape; its two sizes are written again by Finish.
  Pcm empty;
  empty.sampleRate = sampleRate;
  empty.channels = channels;
  const std::vector<uint8_t> header = EncodeWav(empty, WavFormat::Pcm16, error);
  if (header.empty()) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = "Couldn't open " + path.string();
    return false;
  }
  path_ = path;
  channels_ = channels;
  samples_ = 0;
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return true;
}

void WavStream::Append(std::span<const float> samples) {
  if (!file_ || failed_ || samples.empty()) return;
  block_.resize(samples.size() * 2);
  uint8_t* out = block_.data();
  for (float s : samples) {
    // Unsigned, so the bytes split cleanly: -2 becomes 0xFFFE, stored as FE FF.
    const auto v = static_cast<uint16_t>(Pcm16Sample(s));
    *out++ = static_cast<uint8_t>(v & 0xFF);
    *out++ = static_cast<uint8_t>(v >> 8);
  }
  failed_ = std::fwrite(block_.data(), 1, block_.size(), file_) != block_.size();
  samples_ += samples.size();
}

bool WavStream::Finish(std::string* error) {
  if (!file_) {
    if (error) *error = "WAV: no file open";
    return false;
  }
  if (samples_ == 0) {
    const std::vector<float> silence(static_cast<size_t>(channels_), 0.f);
    Append(silence);
  }
  // Two bytes per sample; the RIFF size adds the 36 header bytes after its own field. 88200
  // samples give 176400 and 176436.
  const uint64_t dataBytes = samples_ * 2;
  constexpr uint64_t kU32Max = std::numeric_limits<uint32_t>::max();
  if (36 + dataBytes > kU32Max) {
    if (error) *error = "WAV: sound too large for a RIFF file";
    Drop();
    return false;
  }
  const bool sized = !failed_ && PutU32At(file_, kRiffSizeAt, static_cast<uint32_t>(36 + dataBytes)) &&
                     PutU32At(file_, kDataSizeAt, static_cast<uint32_t>(dataBytes));
  // Closing flushes buffered bytes, so it can fail too; it runs even when sized is false.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!sized || !closed) {
    if (error) *error = "WAV: write failed for " + path_.string();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    return false;
  }
  return true;
}

}  // namespace lull
