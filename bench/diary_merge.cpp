// Importing a diary file into a store that holds a diary already: N sessions older than all N the
// store holds (a restored backup after a new machine's first weeks), and N newer ones, at three sizes.
// The merge is one pass over both whatever the order, so the time grows with N alike in both orders;
// "one by one" adds the same older rows a row at a time, each insertion moving every newer row, as
// the import did before.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/diary_merge.h"
#include "platform/services/settings_store.h"

namespace {

using lull::DiaryEntry;

constexpr int64_t kDay0 = 1767254400000;  // 2026-01-01T08:00:00Z
constexpr int64_t kGapMs = 20 * 60 * 1000;

std::vector<DiaryEntry> Rows(int64_t from, int n) {
  std::vector<DiaryEntry> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    DiaryEntry& e = rows[static_cast<size_t>(i)];
    e.startMs = from + i * kGapMs;
    e.endMs = e.startMs + 300000;
    e.seconds = 290;
    e.size = 4;
    e.difficulty = "id_difficulty_medium";
    e.difficultyValue = 0.5f;
    e.minSpeed = 1;
    e.maxSpeed = 6;
    e.lengthMinutes = 10;
  }
  return rows;
}

// range(0): sessions on each side; range(1): 1 = the file older than the store, 0 = newer.
void BM_DiaryMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool older = state.range(1) == 1;
  const int64_t storeFrom = older ? kDay0 + n * kGapMs : kDay0;
  const int64_t fileFrom = older ? kDay0 : kDay0 + n * kGapMs;
  const int64_t now = kDay0 + 2 * n * kGapMs;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<lull::SettingsStore>();
    bool ok = store->AddDiaryEntries(Rows(storeFrom, n));
    std::vector<DiaryEntry> file = Rows(fileFrom, n);
    state.ResumeTiming();
    const lull::DiaryMergeResult r = lull::MergeDiary(*store, std::move(file), now);
    ok = ok && r.refused.empty() && r.added == n;
    if (!ok) state.SkipWithError("the merge did not add every row");
    state.PauseTiming();
    store.reset();  // the teardown is not the merge
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DiaryMerge)
    ->ArgNames({"rows", "older"})
    ->ArgsProduct({{12500, 25000, 50000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_DiaryRowsOneByOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<lull::SettingsStore>();
    bool ok = store->AddDiaryEntries(Rows(kDay0 + n * kGapMs, n));
    const std::vector<DiaryEntry> file = Rows(kDay0, n);
    state.ResumeTiming();
    {
      lull::SettingsStore::Batch batch(*store);
      for (const DiaryEntry& e : file) ok = store->AddDiaryEntry(e) && ok;
    }
    if (!ok) state.SkipWithError("a row was refused");
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DiaryRowsOneByOne)->ArgName("rows")->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
