// (b) The whole processing run over a generated space-delimited Zipf corpus
// (200 MB unless LEXARET_BENCH_MB says otherwise), output every 1 and every
// 1000: tokens per second of each pass and peak resident memory.
// (c) The floor: read the same file, decode it, split it at spaces and count
// each token once in a hash map, the least work any tool must do.
// Run each benchmark alone (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CorpusGenerator.h"

namespace lexaret {
namespace {

// The run over `corpus` at lag 100, output every `every`, in the spaces format.
TRunSettings BenchRun(const bench::TCorpusFile& corpus, const char* stem, std::int64_t every) {
  TRunSettings settings;
  settings.OutputStem = bench::OutputStem(stem);
  settings.Format = THow::JWhiteSpaces;
  settings.LagLength = 100;
  settings.OutputEvery = static_cast<std::uint32_t>(every);
  settings.FileList = {DecodeUtf8(corpus.path.string())};
  return settings;
}

void BM_Run(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  bench::RunAndReportPasses(state, BenchRun(corpus, "run", state.range(0)), corpus.tokens);
}
BENCHMARK(BM_Run)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// (d) The same run with every lexical-diversity measure chosen (second
// argument 1) or none (0), output every 1 and every 1000: what the measures
// cost over the plain run.
void BM_RunMeasures(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  TRunSettings settings = BenchRun(corpus, "measures", state.range(0));
  settings.Measures = state.range(1) != 0 ? kAllMeasures : 0;
  bench::RunAndReportPasses(state, settings, corpus.tokens);
}
BENCHMARK(BM_RunMeasures)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_Floor(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  bench::MeasureFloor(state, corpus.path);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace lexaret
