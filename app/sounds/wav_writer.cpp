/*
 * Turns a Pcm into the bytes of a RIFF/WAVE file and puts them on disk. EncodeWav validates the
 * Pcm, works out the header's sizes in 64 bits, then appends header and samples to one buffer
 * through the little-endian Put helpers. WriteWav passes that buffer to SafeFileWriter only when
 * encoding succeeded. Failures come back as an empty buffer or false, with a message if the caller
 * gave an error string.
 */
#include "app/sounds/wav_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/services/safe_file_writer.h"

namespace lull {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// RIFF is little-endian whatever the host is.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// The array reference admits only four-character literals; the terminating zero is left out.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int16_t Pcm16Sample(float s) {
  // NaN becomes silence rather than an arbitrary integer.
  const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
  // Scaling by 32767 keeps the range symmetric: -1 gives -32767, so -32768 never occurs. 0.5 gives
  // 16383.5, which rounds away from zero to 16384.
  return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

std::vector<uint8_t> EncodeWav(const Pcm& pcm, WavFormat format, std::string* error) {
  if (pcm.channels <= 0 || pcm.channels > 0xFFFF) {
    SetError(error, "WAV: channel count must be 1..65535");
    return {};
  }
  if (pcm.sampleRate <= 0) {
    SetError(error, "WAV: sample rate must be positive");
    return {};
  }
  // The channel check above must come first, or this could divide by zero.
  if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0) {
    SetError(error, "WAV: sample count is not a whole number of frames");
    return {};
  }
  const uint32_t bytesPerSample = format == WavFormat::Pcm16 ? 2u : 4u;
  const uint64_t dataBytes = static_cast<uint64_t>(pcm.samples.size()) * bytesPerSample;
  // The RIFF size field counts everything after itself: 4 (WAVE) + 24 (fmt) + 8 (data header).
  const uint64_t riffBytes = 36 + dataBytes;
  // Both factors are known to be positive here, so widening them cannot wrap. Stereo float at
  // 48000 Hz gives 48000 * 2 * 4 = 384000.
  const uint64_t byteRate = static_cast<uint64_t>(pcm.sampleRate) * pcm.channels * bytesPerSample;
  const uint64_t blockAlign = static_cast<uint64_t>(pcm.channels) * bytesPerSample;
  constexpr uint64_t kU32Max = std::numeric_limits<uint32_t>::max();
  // The block align field has 16 bits, so float sound stops at 16383 channels (65532 bytes a
  // frame).
  if (riffBytes > kU32Max || byteRate > kU32Max || blockAlign > 0xFFFF) {
    SetError(error, "WAV: sound too large for a RIFF file");
    return {};
  }

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(riffBytes + 8));
  PutTag(out, "RIFF");
  PutU32(out, static_cast<uint32_t>(riffBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, format == WavFormat::Pcm16 ? 1 : 3);
  PutU16(out, static_cast<uint16_t>(pcm.channels));
  PutU32(out, static_cast<uint32_t>(pcm.sampleRate));
  PutU32(out, static_cast<uint32_t>(byteRate));
  PutU16(out, static_cast<uint16_t>(blockAlign));
  PutU16(out, static_cast<uint16_t>(bytesPerSample * 8));
  PutTag(out, "data");
  PutU32(out, static_cast<uint32_t>(dataBytes));
  for (float s : pcm.samples) {
    if (format == WavFormat::Pcm16) {
      // The cast keeps the two's complement bits: -1 becomes 0xFFFF.
      PutU16(out, static_cast<uint16_t>(Pcm16Sample(s)));
    } else {
      PutU32(out, std::bit_cast<uint32_t>(s));
    }
  }
  return out;
}

bool WriteWav(const std::filesystem::path& path, const Pcm& pcm, WavFormat format, std::string* error) {
  const std::vector<uint8_t> bytes = EncodeWav(pcm, format, error);
  // A Pcm without samples still encodes to a 44-byte header, so empty means failure only.
  if (bytes.empty()) return false;
  // A path the user named: written whole beside it and renamed over it, nothing planted followed.
  const SafeFileWriter::Result written = SafeFileWriter().Replace(
      path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written.ok) SetError(error, "WAV: " + written.error);
  return written.ok;
}

}  // namespace lull
