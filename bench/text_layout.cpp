// Line breaking with the real main font at 40 units on a 400-unit line: one word that has to be
// broken between characters, and ordinary words, each 1k / 10k / 100k characters long. The time per
// character should stay flat as the text grows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/engine.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"

namespace {

std::string OneWord(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

std::string Words(size_t n) {
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) s.push_back(i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26));
  s.resize(n);
  return s;
}

void Run(benchmark::State& state, const std::string& text, float wrapWidth) {
  lull::Engine engine;
  engine.log().echoToStderr = false;
  const lull::Font& font = engine.System<lull::FontLibrary>().main();
  lull::TextLayout layout;
  for (auto _ : state) {
    font.Layout(text, 40, 40, lull::FontStyle::Normal, 1, wrapWidth, layout);
    benchmark::DoNotOptimize(layout.lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["lines"] = static_cast<double>(layout.lines.size());
}

void BM_LayoutOneLongWord(benchmark::State& state) { Run(state, OneWord(static_cast<size_t>(state.range(0))), 400); }
BENCHMARK(BM_LayoutOneLongWord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LayoutWordsWrapped(benchmark::State& state) { Run(state, Words(static_cast<size_t>(state.range(0))), 400); }
BENCHMARK(BM_LayoutWordsWrapped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LayoutWordsUnwrapped(benchmark::State& state) { Run(state, Words(static_cast<size_t>(state.range(0))), 0); }
BENCHMARK(BM_LayoutWordsUnwrapped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
