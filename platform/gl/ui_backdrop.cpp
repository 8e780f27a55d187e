#include "platform/gl/ui_backdrop.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lull {

namespace {

// A float in 0..1 to 8 bits as the rasterizer stores it: scaled by 255/256 and added to 2^15, where
// a float's last 8 mantissa bits are 1/256 steps, so the sum rounds it (to even on a tie).
uint8_t Unorm8(float v) {
  const float t = std::clamp(v, 0.f, 1.f) * (255.f / 256.f) + 32768.f;
  return static_cast<uint8_t>(std::bit_cast<uint32_t>(t) & 0xFFu);
}

// a × b / 255 in 8 bits, rounded: (ab + ab / 256 + 128) / 256.
uint32_t MulNorm(uint32_t a, uint32_t b) {
  const uint32_t ab = a * b;
  return (ab + (ab >> 8) + 0x80u) >> 8;
}

}  // namespace

Color8 Color8::Of(const Color& c) { return {Unorm8(c.r), Unorm8(c.g), Unorm8(c.b)}; }

Color8 Blend8(const Color& src, Color8 dst) {
  // Source and its alpha in 8 bits, then source × alpha + destination × (255 − alpha), saturated.
  const uint32_t a = Unorm8(src.a);
  auto one = [a](float s, uint8_t d) {
    return static_cast<uint8_t>(std::min<uint32_t>(255u, MulNorm(Unorm8(s), a) + MulNorm(d, 255u - a)));
  };
  return {one(src.r, dst.r), one(src.g, dst.g), one(src.b, dst.b)};
}

void UiBackdrop::Begin(std::optional<Color> screen, int screenW, int screenH) {
  active_ = screen.has_value() && screen->a >= 1.f && screenW > 0 && screenH > 0;
  w_ = screenW;
  h_ = screenH;
  color_ = screen ? Color8::Of(*screen) : Color8{};
  touched_ = {};
  count_ = 0;
  fills_ = 0;
}

namespace {

bool Overlap(const TexelBox& a, const TexelBox& b) {
  return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

bool UiBackdrop::Fill(const Color& c, const TexelBox& a, const TexelBox& b) {
  if (!active_ || fills_ + 2 > kMaxFills || Overlap(a, touched_) || Overlap(b, touched_)) return false;
  const Color8 over = Blend8(c, color_);
  for (const TexelBox& box : {a, b})
    if (!box.empty()) fillBoxes_[static_cast<size_t>(fills_++)] = {box, over};
  return true;
}

bool UiBackdrop::Fold(const Color& c, float x0, float y0, float x1, float y1, TexelBox& clip) {
  if (!active_ || count_ == kMaxFolds) return false;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Every pixel centre at least half a pixel inside: the shape's coverage is whole everywhere.
  if (x0 > 0 || y0 > 0 || x1 < static_cast<float>(w_) || y1 < static_cast<float>(h_)) return false;
  segments_[static_cast<size_t>(count_++)] = {touched_, color_};
  color_ = Blend8(c, color_);
  clip = touched_;
  return true;
}

void UiBackdrop::Touch(float x0, float y0, float x1, float y1) {
  if (!active_) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Whole pixels, one more on every side for soft edges and rounding.
  TexelBox b{
      std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, w_), std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, h_),
      std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, w_), std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, h_)};
  if (b.empty()) return;
  if (touched_.empty()) {
    touched_ = b;
    return;
  }
  touched_ = {std::min(touched_.x0, b.x0), std::min(touched_.y0, b.y0), std::max(touched_.x1, b.x1),
              std::max(touched_.y1, b.y1)};
}

}  // namespace lull
