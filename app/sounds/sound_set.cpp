/*
 * Holds one constant table of sounds, handed out as a view and walked in order to render each
 * entry to a WAV file.
 */
#include "app/sounds/sound_set.h"

#include <array>
#include <system_error>

namespace lull {
namespace {

constexpr std::array<SoundRecipe, 7> kRecipes = {{
    {"ambient", &SynthAmbientLoop, true},
    {"bell", &SynthBell, false},
    {"rope_stress", &SynthRopeStress, true},
    {"rope_snap", &SynthRopeSnap, false},
    {"body", &SynthBodySound, true},
    {"cue_fast", &SynthCueFast, false},
    {"cue_slow", &SynthCueSlow, false},
}};

}  // namespace

// The view points at static storage, so callers may keep it.
std::span<const SoundRecipe> SoundRecipes() { return kRecipes; }

bool RenderSoundSet(const std::filesystem::path& folder, int sampleRate, WavFormat format, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "Couldn't open " + folder.string() + ": " + ec.message();
    return false;
  }
  // Files written before a failure stay in the folder.
  for (const SoundRecipe& recipe : kRecipes) {
    const Pcm pcm = recipe.synth(sampleRate);
    // Synthesizers report an unsupported rate by returning no samples, so this check comes before
    // a file is written.
    if (pcm.samples.empty()) {
      if (error) *error = std::string("sound ") + recipe.name + ": sample rate not supported";
      return false;
    }
    if (!WriteWav(folder / (std::string(recipe.name) + ".wav"), pcm, format, error)) return false;
  }
  return true;
}

}  // namespace lull
