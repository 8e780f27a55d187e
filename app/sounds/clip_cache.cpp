#include "app/sounds/clip_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/services/regular_file.h"
#include "platform/services/safe_file_writer.h"

namespace lull {

namespace {

#ifndef LULL_SYNTH_FINGERPRINT
#error "LULL_SYNTH_FINGERPRINT names the synthesizer's sources; the build defines it"
#endif

constexpr char kMagic[8] = {'L', 'U', 'L', 'L', 'C', 'L', 'I', 'P'};
constexpr uint32_t kFormat = 1;

// Native byte order: a cache never leaves the machine that wrote it.
struct Header {
  char magic[8];
  uint32_t format;
  uint32_t sampleRate;
  uint32_t channels;
  uint32_t frames;
  uint64_t checksum;  // of the sample bytes
};
static_assert(sizeof(Header) == 32);

// FNV-1a over 64-bit words (the tail zero-padded): fast enough for megabytes on every launch and
// it catches flipped, shifted and zeroed stretches, which is all a cache has to fear. Fed in pieces
// whose sizes are multiples of 8 bytes (all but the last), it gives the checksum of the whole.
class Checksum {
 public:
  void Add(const float* data, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const size_t n = count * sizeof(float);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, bytes + i, 8);
      h_ = (h_ ^ w) * 1099511628211ull;
    }
    if (i < n) {
      uint64_t w = 0;
      std::memcpy(&w, bytes + i, n - i);
      h_ = (h_ ^ w) * 1099511628211ull;
    }
    n_ += n;
  }
  uint64_t value() const { return h_ ^ n_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
  uint64_t n_ = 0;
};

uint64_t ChecksumOf(const float* data, size_t count) {
  Checksum c;
  c.Add(data, count);
  return c.value();
}

// The header of a stored clip of `sampleRate`, checked against the file's size, with `f` at the
// first sample; nullopt when anything disagrees.
std::optional<Header> OpenStored(RegularFile& f, int sampleRate) {
  if (!f.ok()) return std::nullopt;
  Header h{};
  if (!f.ReadExactly(&h, sizeof h)) return std::nullopt;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
      h.sampleRate != static_cast<uint32_t>(sampleRate) || (h.channels != 1 && h.channels != 2) || h.frames == 0)
    return std::nullopt;
  // The size must be exactly what the header promises before anything that large is allocated.
  const uint64_t count = static_cast<uint64_t>(h.frames) * h.channels;
  if (f.size() != sizeof(Header) + count * sizeof(float)) return std::nullopt;
  return h;
}

}  // namespace

std::filesystem::path ClipCache::PathFor(const SoundRecipe& recipe, int sampleRate) const {
  return folder_ /
         (std::string(recipe.name) + "-" + std::to_string(sampleRate) + "-" + LULL_SYNTH_FINGERPRINT + ".clip");
}

std::optional<Pcm> ClipCache::Load(const SoundRecipe& recipe, int sampleRate) const {
  // Only a regular file, opened without waiting: a FIFO in the cache must not hold the worker.
  RegularFile f = RegularFile::OpenForReading(PathFor(recipe, sampleRate).string());
  const std::optional<Header> h = OpenStored(f, sampleRate);
  if (!h) return std::nullopt;
  const uint64_t count = static_cast<uint64_t>(h->frames) * h->channels;
  Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = static_cast<int>(h->channels);
  pcm.samples.resize(static_cast<size_t>(count));
  if (!f.ReadExactly(pcm.samples.data(), count * sizeof(float))) return std::nullopt;
  if (ChecksumOf(pcm.samples.data(), pcm.samples.size()) != h->checksum) return std::nullopt;
  return pcm;
}

std::optional<Pcm16> ClipCache::Load16(const SoundRecipe& recipe, int sampleRate) const {
  RegularFile f = RegularFile::OpenForReading(PathFor(recipe, sampleRate).string());
  const std::optional<Header> h = OpenStored(f, sampleRate);
  if (!h) return std::nullopt;
  const auto count = static_cast<size_t>(static_cast<uint64_t>(h->frames) * h->channels);
  Pcm16 pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = static_cast<int>(h->channels);
  pcm.samples.resize(count);
  // Read through a small window, so the floats never sit in memory beside their 16-bit copy.
  std::vector<float> window(std::min<size_t>(count, 16384));
  Checksum sum;
  for (size_t at = 0; at < count;) {
    const size_t n = std::min(window.size(), count - at);
    if (!f.ReadExactly(window.data(), n * sizeof(float))) return std::nullopt;
    sum.Add(window.data(), n);
    for (size_t i = 0; i < n; ++i) pcm.samples[at + i] = AudioClip::ToSample16(window[i]);
    at += n;
  }
  if (sum.value() != h->checksum) return std::nullopt;
  return pcm;
}

bool ClipCache::Store(const SoundRecipe& recipe, const Pcm& pcm, std::string* error) const {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (pcm.channels < 1 || pcm.samples.empty()) return fail(std::string("sound ") + recipe.name + ": nothing to store");
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return fail("Couldn't open " + folder_.string() + ": " + ec.message());
  const std::filesystem::path path = PathFor(recipe, pcm.sampleRate);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.sampleRate = static_cast<uint32_t>(pcm.sampleRate);
  h.channels = static_cast<uint32_t>(pcm.channels);
  h.frames = static_cast<uint32_t>(pcm.samples.size() / static_cast<size_t>(pcm.channels));
  const size_t count = static_cast<size_t>(h.frames) * h.channels;
  h.checksum = ChecksumOf(pcm.samples.data(), count);
  std::string bytes(sizeof h + count * sizeof(float), '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, pcm.samples.data(), count * sizeof(float));
  // A temporary of its own name, renamed into place: two programs filling the same cache never
  // write one file, and a reader never finds half of one.
  const SafeFileWriter::Result written =
      SafeFileWriter().Replace(path.string(), bytes, SafeFileWriter::Durability::CacheOnly);
  if (!written.ok) return fail("Couldn't write the sound cache: " + written.error);
  return true;
}

std::filesystem::path UserClipCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "lull";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "lull";
  return {};
}

Pcm MakeRecipePcm(const SoundRecipe& recipe, int sampleRate, const ClipCache* cache, std::string* error) {
  if (cache)
    if (std::optional<Pcm> stored = cache->Load(recipe, sampleRate)) return std::move(*stored);
  Pcm pcm = recipe.synth(sampleRate);
  if (cache && !pcm.samples.empty()) cache->Store(recipe, pcm, error);
  return pcm;
}

Pcm16 MakeRecipePcm16(const SoundRecipe& recipe, int sampleRate, const ClipCache* cache, std::string* error) {
  if (cache)
    if (std::optional<Pcm16> stored = cache->Load16(recipe, sampleRate)) return std::move(*stored);
  Pcm pcm = recipe.synth(sampleRate);
  if (cache && !pcm.samples.empty()) cache->Store(recipe, pcm, error);
  return ToPcm16(pcm);
}

Pcm16 ToPcm16(const Pcm& pcm) {
  Pcm16 out;
  out.sampleRate = pcm.sampleRate;
  out.channels = pcm.channels;
  out.samples.resize(pcm.samples.size());
  for (size_t i = 0; i < pcm.samples.size(); ++i) out.samples[i] = AudioClip::ToSample16(pcm.samples[i]);
  return out;
}

}  // namespace lull
