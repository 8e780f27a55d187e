/*
 * Stores the shape at the start of each block of step_ samples and draws straight lines between
 * neighbouring points. At finds its block by division on every call, while Fill works out one
 * slope per block and reuses it along the run. Both rely on the extra point after the last block.
 */
#include "app/sounds/control_curve.h"

#include <algorithm>

namespace lull {

ControlCurve::ControlCurve(int64_t length, int64_t step, const std::function<double(double turns)>& shape)
    : length_(std::max<int64_t>(length, 1)), step_(std::max<int64_t>(step, 1)) {
  // Rounds up: length 100 and step 32 give 4 blocks, the last 4 samples long, and 5 points.
  const int64_t blocks = (length_ + step_ - 1) / step_;
  points_.resize(static_cast<size_t>(blocks) + 1);
  for (int64_t b = 0; b < blocks; ++b) {
    points_[static_cast<size_t>(b)] = shape(static_cast<double>(b * step_) / static_cast<double>(length_));
  }
  points_.back() = points_.front();
}

double ControlCurve::At(int64_t n) const {
  const int64_t b = n / step_;
  const int64_t start = b * step_;
  // The last block may be shorter than a step when the length is not a multiple of it.
  const int64_t span = std::min(step_, length_ - start);
  const double t = static_cast<double>(n - start) / static_cast<double>(span);
  const double a = points_[static_cast<size_t>(b)];
  const double z = points_[static_cast<size_t>(b) + 1];
  return a + (z - a) * t;
}

void ControlCurve::Fill(int64_t start, int64_t count, double* out) const {
  // The second modulo brings a negative start into range: -5 in a loop of 100 becomes 95.
  int64_t n = ((start % length_) + length_) % length_;
  while (count > 0) {
    const int64_t b = n / step_;
    const int64_t blockStart = b * step_;
    const int64_t span = std::min(step_, length_ - blockStart);
    const int64_t run = std::min(count, blockStart + span - n);
    const double a = points_[static_cast<size_t>(b)];
    const double slope = (points_[static_cast<size_t>(b) + 1] - a) / static_cast<double>(span);
    for (int64_t i = 0; i < run; ++i) out[i] = a + slope * static_cast<double>(n - blockStart + i);
    out += run;
    count -= run;
    n += run;
    if (n == length_) n = 0;
  }
}

}  // namespace lull
