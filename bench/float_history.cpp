// FloatHistory::Add on a full 30-sample window, the touch sensor's steady case at 60 Hz: one trim,
// one append and a fresh pass over the window for mean, min and max.
#include <benchmark/benchmark.h>

#include "core/float_history.h"

namespace {

void BM_FloatHistoryAdd30(benchmark::State& state) {
  lull::FloatHistory h(30);
  for (int i = 0; i < 30; ++i) h.Add(static_cast<float>(i));
  float v = 0;
  for (auto _ : state) {
    h.Add(v);
    v += 0.37f;
    if (v > 100) v = 0;
    benchmark::DoNotOptimize(h.average);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatHistoryAdd30);

}  // namespace
