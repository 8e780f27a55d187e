// Synthesized clips kept on disk, so a launch reads a few megabytes instead of rendering half a
// minute of sound. One file per recipe and sample rate, named after both and a fingerprint of the
// synthesizer's sources (a changed recipe never plays an old file). Every read is checked (header,
// size, checksum); a damaged or foreign file reads as missing and is replaced by the next Store.
//   class ClipCache (Load, Load16, Store, PathFor); UserClipCacheDir(); MakeRecipePcm(recipe, rate,
//   cache); struct Pcm16, MakeRecipePcm16(recipe, rate, cache), ToPcm16(pcm)
#pragma once

#include <filesystem>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sounds/sound_set.h"
#include "app/sounds/sound_synth.h"

namespace lull {

// A clip's samples as 16-bit integers (full scale ±32767), for clips only handed to the device.
struct Pcm16 {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

class ClipCache {
 public:
  // Files live directly in `folder`; it is created on the first Store.
  explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path PathFor(const SoundRecipe& recipe, int sampleRate) const;

  // The stored clip, or nullopt when there is none or it fails a check.
  std::optional<Pcm> Load(const SoundRecipe& recipe, int sampleRate) const;
  // The same, converted to 16 bits as it is read (the floats are never all in memory at once).
  std::optional<Pcm16> Load16(const SoundRecipe& recipe, int sampleRate) const;
  // Writes through a temporary file and a rename, so a reader never sees half a file. False, with
  // `error` set, when the folder or file cannot be written.
  bool Store(const SoundRecipe& recipe, const Pcm& pcm, std::string* error) const;

 private:
  std::filesystem::path folder_;
};

// $XDG_CACHE_HOME/lull, else ~/.cache/lull; empty when neither variable is set.
std::filesystem::path UserClipCacheDir();

// The recipe's clip: from `cache` when it holds a sound one, else synthesized (and stored there when
// a cache is given; a store that fails is reported in `error` but the clip is still returned).
Pcm MakeRecipePcm(const SoundRecipe& recipe, int sampleRate, const ClipCache* cache, std::string* error);
// The same clip in 16 bits: read as such from the cache, or synthesized, stored and converted.
Pcm16 MakeRecipePcm16(const SoundRecipe& recipe, int sampleRate, const ClipCache* cache, std::string* error);
// Each sample as AudioClip::ToSample16 makes it.
Pcm16 ToPcm16(const Pcm& pcm);

}  // namespace lull
