// A column laid out once, when the scene is built: bands stacked from the top of their parent,
// each a gap above it and a height (canvas units). An element's place follows from the bands
// above it, so moving, growing or adding one is an edit of its own line and the rest follow.
// The elements keep their own anchors (stretched across the parent, see UiBuilder::TopBand), so
// the column reads the same from 4:3 to 9:21 without a layout pass each frame.
#pragma once

#include <array>
#include <cstddef>

namespace lull::exercise {

struct Band {
  float gap;  // free space above the band
  float height;
};

// The top edge of band `index` below the parent's top (0 or negative).
template <size_t N> constexpr float TopOf(const std::array<Band, N>& bands, size_t index) {
  float top = 0;
  for (size_t i = 0; i < index; ++i) top -= bands[i].gap + bands[i].height;
  return top - bands[index].gap;
}

// The distance from the parent's top to the last band's bottom edge.
template <size_t N> constexpr float HeightOf(const std::array<Band, N>& bands) {
  return -TopOf(bands, N - 1) + bands[N - 1].height;
}

}  // namespace lull::exercise
