// (b) The whole processing run over a generated space-delimited Zipf corpus
// (200 MB unless LEXARET_BENCH_MB says otherwise), output every 1 and every
// 1000: tokens per second of each pass and peak resident memory.
// (c) The floor: read the same file, decode it, split it at spaces and count
// each token once in a hash map, the least work any tool must do.
// Run each benchmark alone (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "platform/TextFile.h"
#include "stats/WordDictionary.h"

namespace lexaret {
namespace {

void BM_Run(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  TRunSettings settings;
  settings.OutputStem = bench::OutputStem("run");
  settings.Format = THow::JWhiteSpaces;
  settings.LagLength = 100;
  settings.OutputEvery = static_cast<std::uint32_t>(state.range(0));
  settings.FileList = {DecodeUtf8(corpus.path.string())};
  double first = 0, second = 0;
  bench::TPassClock clock;
  for (auto _ : state) {
    auto [a, b] = clock.Run(settings);
    first += a;
    second += b;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["pass1_tokens_per_s"] = static_cast<double>(corpus.tokens) * runs / first;
  state.counters["pass2_tokens_per_s"] = static_cast<double>(corpus.tokens) * runs / second;
  state.counters["tokens"] = static_cast<double>(corpus.tokens);
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_Run)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Floor(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  const std::u16string name = DecodeUtf8(corpus.path.string());
  TTextBuffer text;
  std::uint64_t tokens = 0;
  for (auto _ : state) {
    ReadUtf8File(name, text);
    TWordDictionary counts;
    std::u16string_view all = text.View();
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] != u' ') continue;
      if (i > start) ++counts.Cell(counts.FindOrAdd(all.substr(start, i - start))).Count;
      start = i + 1;
    }
    if (start < all.size()) ++counts.Cell(counts.FindOrAdd(all.substr(start))).Count;
    tokens += counts.Size();
    benchmark::DoNotOptimize(counts.Size());
  }
  state.counters["tokens_per_s"] =
      benchmark::Counter(static_cast<double>(corpus.tokens) * state.iterations(), benchmark::Counter::kIsRate);
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace lexaret
