// A colour gradient over positions 0..1: up to eight colour keys and eight alpha keys, each list
// sorted by time, evaluated separately and combined. Outside its keys a list holds its first or last
// value. Blend mode interpolates linearly between neighbouring keys; Fixed mode steps.
//
// Public surface: GradientColorKey, GradientAlphaKey, GradientMode, Gradient (kMaxKeys, mode,
// SetKeys, colorKeys, alphaKeys, Evaluate).
#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "platform/math/math_types.h"

namespace lull {

struct GradientColorKey {
  Color color;     // only r, g, b are used; alpha comes from the alpha keys
  float time = 0;  // position in the gradient, 0..1
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  // position in the gradient, 0..1
};

// Blend: linear between neighbouring keys. Fixed: each key's value holds from just after the
// previous key up to and including its own time (a step at every key).
enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  // White and opaque everywhere (one colour key and one alpha key at 0 and at 1).
  Gradient();
  Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);

  GradientMode mode = GradientMode::Blend;

  // Replaces both key lists; times are clamped to [0, 1] and the keys sorted by time (keys of
  // equal time keep their order). False, with the gradient unchanged, when either list is empty or
  // longer than kMaxKeys.
  bool SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas);

  std::span<const GradientColorKey> colorKeys() const { return {colors_.data(), static_cast<size_t>(colorCount_)}; }
  std::span<const GradientAlphaKey> alphaKeys() const { return {alphas_.data(), static_cast<size_t>(alphaCount_)}; }

  // The colour at position t (clamped to [0, 1]).
  Color Evaluate(float t) const;

 private:
  std::array<GradientColorKey, kMaxKeys> colors_{};
  std::array<GradientAlphaKey, kMaxKeys> alphas_{};
  int colorCount_ = 0;
  int alphaCount_ = 0;
};

}  // namespace lull
