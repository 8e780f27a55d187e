#include "platform/scene/random.h"

namespace lull {

// splitmix64 for seeding, xorshift64* for the stream: small, fast and the same on every machine.
void Random::Seed(uint64_t seed) {
  uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  state_ = (z ^ (z >> 31)) | 1;
}

uint32_t Random::NextU32() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1DULL) >> 32);
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can occur.
  return static_cast<float>(NextU32() >> 8) / 16777215.f;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(NextU32() % static_cast<uint32_t>(max - min));
}

}  // namespace lull
