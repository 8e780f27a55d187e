// What lies under the UI while the screen holds one flat colour (the cameras only cleared it): a
// translucent rectangle over the whole screen, such as a shade that dims the picture behind a menu,
// changes that flat colour, so it is folded into it (the screen is cleared to the result) and drawn
// only over the box of what the UI had drawn beneath it. Everything beneath a fold still sees the
// colour it was drawn over: the part of the screen it touched is cleared to that colour first.
// The blend is worked out as an 8-bit framebuffer does it (source and alpha rounded to 8 bits, each
// product rounded), so the picture is the one drawing the rectangle whole gives, bit for bit on
// the software rasterizer the tests run on and within one step of 255 on other drivers.
// Surface: UiBackdrop (Begin, Fold, Fill, Touch, active, finalColor, segments, fills), Color8, Blend8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/math/math_types.h"
#include "platform/gl/gl_render_target.h"

namespace lull {

struct Color8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color8&) const = default;
  static Color8 Of(const Color& c);  // as a clear to `c` stores it
};

// `src` (straight alpha) over `dst`, as the framebuffer blends it.
Color8 Blend8(const Color& src, Color8 dst);

class UiBackdrop {
 public:
  static constexpr int kMaxFolds = 8;   // beyond these, rectangles are drawn as they are
  static constexpr int kMaxFills = 16;  // likewise, for the insides of panels
  struct Segment {
    TexelBox under;  // what the UI had touched when this fold came
    Color8 before;   // the flat colour there until then
  };

  // A new frame: `screen` is the flat colour the screen holds, or none (then nothing is folded).
  void Begin(std::optional<Color> screen, int screenW, int screenH);
  // Folds a translucent rectangle of colour `c` covering [x0, x1] × [y0, y1] (screen pixels) when
  // it covers the whole screen; `clip` is then the part still to draw (empty: nothing).
  bool Fold(const Color& c, float x0, float y0, float x1, float y1, TexelBox& clip);
  // The inside of a panel (a rectangle, rounded or not, drawn over nothing the UI drew yet) is a
  // flat colour too: `a` and `b` (whole pixels its shape covers fully) are cleared to `c` over the
  // flat colour, and only the rest of the panel is drawn. False when it lies over what was drawn.
  bool Fill(const Color& c, const TexelBox& a, const TexelBox& b);
  // Something was drawn over this box (screen pixels, any order of corners).
  void Touch(float x0, float y0, float x1, float y1);

  bool active() const { return active_; }
  bool folded() const { return count_ > 0; }
  Color8 finalColor() const { return color_; }
  int segmentCount() const { return count_; }
  const Segment& segment(int i) const { return segments_[static_cast<size_t>(i)]; }
  struct FillBox {
    TexelBox box;
    Color8 color;
  };
  int fillCount() const { return fills_; }
  const FillBox& fill(int i) const { return fillBoxes_[static_cast<size_t>(i)]; }

 private:
  bool active_ = false;
  int w_ = 0, h_ = 0;
  Color8 color_;
  TexelBox touched_;  // bounding box of all that was drawn, whole pixels
  std::array<Segment, kMaxFolds> segments_{};
  int count_ = 0;
  std::array<FillBox, kMaxFills> fillBoxes_{};
  int fills_ = 0;
};

}  // namespace lull
