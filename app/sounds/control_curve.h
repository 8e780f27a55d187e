// ControlCurve: a slowly varying periodic control signal (an LFO shape, a swell, a cutoff sweep)
// sampled every few samples and interpolated linearly, so loops can evaluate it at any position.
//   ControlCurve(int64_t length, int64_t step, shape); double At(int64_t n) const;
//   void Fill(int64_t start, int64_t count, double* out) const;
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lull {

class ControlCurve {
 public:
  // `shape` maps a loop position in turns [0, 1) to a value; it is taken as periodic, so the
  // curve's value at the end of the loop is exactly its value at the start.
  ControlCurve(int64_t length, int64_t step, const std::function<double(double turns)>& shape);

  // The value at sample n, 0 <= n < length.
  double At(int64_t n) const;

  // At(start) .. At(start + count - 1) (to rounding), wrapping past the end of the loop.
  void Fill(int64_t start, int64_t count, double* out) const;

 private:
  int64_t length_;
  int64_t step_;
  std::vector<double> points_;
};

}  // namespace lull
