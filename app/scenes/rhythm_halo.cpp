#include "app/scenes/rhythm_halo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/texture.h"

namespace lull {

namespace {

constexpr int kPetals = 8;

// A smooth bump: 1 at 0, falling to 0 at |x| = 1.
float Bump(float x) {
  const float t = std::clamp(1 - x * x, 0.f, 1.f);
  return t * t;
}

// Coverage of the halo at a point given in radii from the centre (r = 1 touches the edge).
float Coverage(float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  const float a = std::atan2(y, x);
  // Petals: narrow in angle, spanning radii 0.25 to 0.85.
  const float sector = 2 * std::numbers::pi_v<float> / kPetals;
  const float off = std::remainder(a, sector) / (sector * 0.5f);  // -1..1 across one sector
  const float petal = Bump(off / 0.42f) * Bump((r - 0.55f) / 0.32f);
  const float ring = Bump((r - 0.90f) / 0.04f);
  const float glow = Bump(r / 0.42f);
  return std::min(1.f, 0.60f * petal + 0.30f * ring + 0.40f * glow);
}

}  // namespace

RhythmHalo::RhythmHalo(Engine&) : texture_(std::make_unique<Texture>(kSize, kSize)) {
  texture_->name = "rhythm_halo";
  std::vector<Color> pixels(static_cast<size_t>(kSize) * kSize);
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) / kSize * 2 - 1;
      const float y = (static_cast<float>(py) + 0.5f) / kSize * 2 - 1;
      const float c = Coverage(x, y);
      // Warmer toward the rim (apricot), paler at the heart (moonlight).
      const float r = std::min(1.f, std::sqrt(x * x + y * y));
      pixels[static_cast<size_t>(py) * kSize + px] = Color{1, 0.97f - 0.20f * r, 0.93f - 0.36f * r, c};
    }
  }
  texture_->SetPixels(pixels);
  texture_->Apply();
}

RhythmHalo::~RhythmHalo() = default;

}  // namespace lull
