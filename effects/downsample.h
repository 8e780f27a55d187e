// How far the blob renderer reduces the screen for its render texture. Widths and heights are
// divided as integers (rounding toward zero), so a 1080 × 1920 screen at Quarter gives 270 × 480.
// Surface: Downsample (Full, Half, Quarter), DownsampleDivisor, DownsampledSize.
#pragma once

namespace lull {

enum class Downsample { Full = 0, Half = 1, Quarter = 2 };

// 1, 2 or 4.
constexpr int DownsampleDivisor(Downsample d) { return d == Downsample::Quarter ? 4 : (d == Downsample::Half ? 2 : 1); }
// Pixels of one side of the reduced screen; negative sizes count as 0.
constexpr int DownsampledSize(int screenPixels, Downsample d) {
  return screenPixels > 0 ? screenPixels / DownsampleDivisor(d) : 0;
}

}  // namespace lull
