// Uniform random numbers from one seeded generator owned by the engine, so runs repeat exactly.
#pragma once

#include <cstdint>

namespace lull {

class Random {
 public:
  explicit Random(uint64_t seed = 0x6c756c6cULL) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1].
  float value();
  // Uniform in [min, max] for floats; [min, max) for ints.
  float Range(float min, float max) { return min + (max - min) * value(); }
  int Range(int min, int max);

 private:
  uint64_t state_ = 0;
};

}  // namespace lull
