/*
 * Keeps colour keys and alpha keys clamped and sorted from the moment they are set, so evaluation
 * can walk each list front to back without checking its order. Evaluate runs the same template
 * over both lists and joins the two results into one colour. Its reads of the first and last key
 * need at least one key per list, which SetKeys and the constructor's fallback keep true.
 */
#include "platform/render/gradient.h"

#include "platform/math/mathf.h"

namespace lull {

namespace {

// Index i of the first key with time >= t, and the blend weight from key i-1 toward key i.
// Keys must be sorted; returns i = 0 before the first key and i = n after the last.
template <class Key> int Segment(std::span<const Key> keys, float t) {
  int n = static_cast<int>(keys.size());
  int i = 0;
  while (i < n && keys[static_cast<size_t>(i)].time < t) ++i;
  return i;
}

template <class Key, class V, class Get>
V EvaluateKeys(std::span<const Key> keys, float t, GradientMode mode, Get get) {
  int n = static_cast<int>(keys.size());
  int i = Segment(keys, t);
  if (i == 0) return get(keys.front());
  if (i == n) return get(keys.back());
  // Here a.time < t <= b.time. With two keys at 0.5, t = 0.5 ends on the first and anything above
  // starts from the second, which gives a hard edge even in Blend mode.
  const Key& a = keys[static_cast<size_t>(i - 1)];
  const Key& b = keys[static_cast<size_t>(i)];
  if (mode == GradientMode::Fixed) return get(b);
  float span = b.time - a.time;
  // Keys at 0.2 and 0.6 with t = 0.3 give w = 0.1 / 0.4 = 0.25, a quarter of the way from a to b.
  float w = span > 0 ? (t - a.time) / span : 1.f;
  return get(a) + (get(b) - get(a)) * w;
}

// `out` must have room for all of `in`; SetKeys checks the sizes before it calls this.
template <class Key> void SortedCopy(std::span<const Key> in, std::span<Key> out) {
  for (size_t i = 0; i < in.size(); ++i) {
    out[i] = in[i];
    out[i].time = mathf::Clamp01(in[i].time);
  }
  // Insertion sort: stable, and at most eight keys (std::stable_sort would take a buffer).
  for (size_t i = 1; i < in.size(); ++i) {
    Key k = out[i];
    size_t j = i;
    // The strict > keeps equal times in order: times 0.6, 0.2, 0.6 become 0.2, 0.6, 0.6 with the
    // two 0.6 keys unswapped.
    for (; j > 0 && out[j - 1].time > k.time; --j) out[j] = out[j - 1];
    out[j] = k;
  }
}

// Gives colours the same +, - and * as a float, so EvaluateKeys serves both lists; alpha stays out
// because it has its own keys.
struct Rgb {
  float r, g, b;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

Gradient::Gradient() : Gradient({{Color::white(), 0}, {Color::white(), 1}}, {{1, 0}, {1, 1}}) {}

Gradient::Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas) {
  // A refused list leaves both counts at zero, and Evaluate would then read the front of an empty
  // span, hence the single white and opaque keys.
  if (!SetKeys(std::span(colors.begin(), colors.size()), std::span(alphas.begin(), alphas.size()))) {
    GradientColorKey white{Color::white(), 0};
    GradientAlphaKey opaque{1, 0};
    SetKeys(std::span(&white, 1), std::span(&opaque, 1));
  }
}

bool Gradient::SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas) {
  // Both lists are checked before either is written, so a bad alpha list cannot leave new colours
  // beside old alphas.
  if (colors.empty() || alphas.empty() || colors.size() > kMaxKeys || alphas.size() > kMaxKeys) return false;
  SortedCopy<GradientColorKey>(colors, colors_);
  SortedCopy<GradientAlphaKey>(alphas, alphas_);
  colorCount_ = static_cast<int>(colors.size());
  alphaCount_ = static_cast<int>(alphas.size());
  return true;
}

Color Gradient::Evaluate(float t) const {
  t = mathf::Clamp01(t);
  Rgb c = EvaluateKeys<GradientColorKey, Rgb>(colorKeys(), t, mode, [](const GradientColorKey& k) {
    return Rgb{k.color.r, k.color.g, k.color.b};
  });
  float a =
      EvaluateKeys<GradientAlphaKey, float>(alphaKeys(), t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return {c.r, c.g, c.b, a};
}

}  // namespace lull
