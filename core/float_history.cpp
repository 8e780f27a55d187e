#include "core/float_history.h"

#include <algorithm>
#include <limits>

namespace lull {

FloatHistory::FloatHistory(int32_t c) : count(c) { history.reserve(static_cast<size_t>(std::max(c, 1))); }

void FloatHistory::Add(float a) {
  // Keep room for the new sample. A window below 1 is treated as 1: the sample replaces everything.
  size_t keep = static_cast<size_t>(std::max(count, 1)) - 1;
  if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
  // A raised window is reserved whole once, instead of growing in steps over the next frames.
  // Beyond a few thousand samples the ordinary growth of the list applies.
  constexpr int32_t kReserveLimit = 4096;
  if (count > 0 && count <= kReserveLimit && history.capacity() < static_cast<size_t>(count))
    history.reserve(static_cast<size_t>(count));
  history.push_back(a);

  // From scratch over the window, oldest first, in single precision: no running sums to drift when
  // count changes.
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
  float sum = 0;
  for (float s : history) {
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    sum += s;
  }
  min = lo;
  max = hi;
  // The exact mean lies within [min, max], but a rounded float sum can land just outside (a window
  // of equal samples averaging one step above them); clamping restores min <= average <= max.
  float mean = sum / static_cast<float>(history.size());
  average = mean < lo ? lo : (mean > hi ? hi : mean);
}

void FloatHistory::Clear() {
  history.clear();
  average = 0;
  min = 0;
  max = 0;
}

}  // namespace lull
