// SynthRng: the sound synthesizer's own seeded random source, so every render of a sound is
// bit-identical on every run and machine (SplitMix64; no global or device entropy).
//   explicit SynthRng(uint64_t seed); uint64_t NextU64(); double Uniform(); double Uniform(lo, hi);
//   double Bipolar(); static double BipolarAt(uint64_t seed, uint64_t index);
#pragma once

#include <cstdint>

namespace lull {

class SynthRng {
 public:
  explicit SynthRng(uint64_t seed) : state_(seed) {}

  uint64_t NextU64() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // [0, 1) with 53 random bits.
  double Uniform() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // [-1, 1): white noise with variance 1/3.
  double Bipolar() { return 2.0 * Uniform() - 1.0; }

  // Counter-based noise: the value of stream `seed` at `index`, without stepping any state, so a
  // loop can read the same noise sample on its priming pass and its main pass.
  static double BipolarAt(uint64_t seed, uint64_t index) {
    SynthRng rng(seed + index * 0x9E3779B97F4A7C15ull);
    return rng.Bipolar();
  }

 private:
  uint64_t state_;
};

}  // namespace lull
