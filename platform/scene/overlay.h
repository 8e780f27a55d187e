// The overlay pass: immediate drawing with explicit rectangles in screen pixels (origin top-left),
// collected during OnOverlay and drawn by the backend on top of everything. Cleared every frame.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/math/math_types.h"

namespace lull {

class Overlay {
 public:
  static constexpr size_t kMaxLabels = 32;
  static constexpr size_t kMaxText = 128;
  struct Label {
    Rect rect;
    Color color;
    std::array<char, kMaxText> text{};  // zero-terminated, truncated to fit
  };

  Color color = Color::white();  // colour of the labels drawn next

  void DrawLabel(Rect rect, std::string_view text);
  void Clear() { count_ = 0; }
  size_t count() const { return count_; }
  const Label& label(size_t i) const { return labels_[i]; }

 private:
  std::array<Label, kMaxLabels> labels_{};
  size_t count_ = 0;
};

}  // namespace lull
