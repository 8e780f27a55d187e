// A rolling window over the most recent float samples with their mean, smallest and largest value,
// recomputed exactly on every Add. Owned by the component that creates it (finger speeds, per-frame
// movement, tilt magnitudes).
// Surface: count, history, average, min, max; FloatHistory(c), Add, Clear, isFull.
#pragma once

#include <cstdint>
#include <vector>

namespace lull {

class FloatHistory {
 public:
  // Window length: the most samples kept. Owners may change it at any time; it takes effect at the
  // next Add. A length below 1 keeps just the newest sample.
  int32_t count = 10;
  std::vector<float> history;  // oldest first
  // Statistics of the samples in the window after the last Add; 0 when empty.
  float average = 0;
  float min = 0;
  float max = 0;

  // Reserves room for the window so that a steady owner never allocates in Add.
  explicit FloatHistory(int32_t c = 10);

  // Drops the oldest samples down to count - 1, appends `a` and recomputes the statistics.
  void Add(float a);
  // Empties the window and zeroes the statistics; count and the reserved storage stay.
  void Clear();
  // Exactly `count` samples held. After count changes this stays false until Add has grown or
  // trimmed the window to the new length.
  bool isFull() const { return static_cast<int64_t>(history.size()) == count; }
};

}  // namespace lull
