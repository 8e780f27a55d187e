// Synthesized clips kept on disk, so a launch reads a few megabytes instead of rendering half a
// minute of sound. One file per recipe and sample rate, named after both and a fingerprint of the
// synthesizer's sources (a changed recipe never plays an old file). Every read is checked (header,
// size, checksum); a damaged or foreign file reads as missing and is replaced by the next Store.
//   class ClipCache (Load, Store, PathFor); UserClipCacheDir(); MakeRecipePcm(recipe, rate, cache)
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/sounds/sound_set.h"
#include "app/sounds/sound_synth.h"

namespace lull {

class ClipCache {
 public:
  // Files live directly in `folder`; it is created on the first Store.
  explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path PathFor(const SoundRecipe& recipe, int sampleRate) const;

  // The stored clip, or nullopt when there is none or it fails a check.
  std::optional<Pcm> Load(const SoundRecipe& recipe, int sampleRate) const;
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

}  // namespace lull
