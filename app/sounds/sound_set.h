// The catalogue of lull's synthesized sounds, so the app (building clips at start-up), tools and
// tests walk the same list, and a helper that renders all of them as WAV files into a folder.
//   struct SoundRecipe; std::span<const SoundRecipe> SoundRecipes();
//   bool RenderSoundSet(folder, int sampleRate, WavFormat, std::string* error);
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "app/sounds/sound_synth.h"
#include "app/sounds/wav_writer.h"

namespace lull {

struct SoundRecipe {
  const char* name;  // file stem: "ambient", "bell", "rope_stress", "rope_snap", "body", ...
  Pcm (*synth)(int sampleRate);
  bool loops;  // played looped; its end joins its start
};

// The sounds in a fixed order: ambient, bell, rope stress, rope snap, body, fast cue, slow cue.
std::span<const SoundRecipe> SoundRecipes();

// Renders every recipe at `sampleRate` to <folder>/<name>.wav, creating the folder. Stops at the
// first failure, with `error` naming it.
bool RenderSoundSet(const std::filesystem::path& folder, int sampleRate, WavFormat format, std::string* error);

}  // namespace lull
