// Start-up cost of synthesizing lull's sounds: each recipe, and the whole set, at 48 kHz.
#include <benchmark/benchmark.h>

#include "app/sounds/sound_set.h"

namespace {

void BM_SynthSound(benchmark::State& state) {
  const lull::SoundRecipe& recipe = lull::SoundRecipes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(recipe.name);
  for (auto _ : state) {
    lull::Pcm pcm = recipe.synth(48000);
    // Keeps the optimizer from dropping a synthesis whose samples are otherwise never read.
    benchmark::DoNotOptimize(pcm.samples.data());
  }
}
// Both ends are included, so this times recipes 0 to 4: the list needs at least five entries, and
// a sixth would be timed only in the whole set.
BENCHMARK(BM_SynthSound)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SynthWholeSet(benchmark::State& state) {
  for (auto _ : state) {
    for (const lull::SoundRecipe& recipe : lull::SoundRecipes()) {
      lull::Pcm pcm = recipe.synth(48000);
      benchmark::DoNotOptimize(pcm.samples.data());
    }
  }
}
BENCHMARK(BM_SynthWholeSet)->Unit(benchmark::kMillisecond);

}  // namespace
