// (b) The whole processing run over a generated space-delimited Zipf corpus
// (200 MB unless LEXARET_BENCH_MB says otherwise), output every 1 and every
// 1000: tokens per second of each pass and peak resident memory.
// (c) The floor: read the same file, decode it, split it at spaces and count
// each token once in a hash map, the least work any tool must do.
// Run each benchmark alone (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "run/MemoryRun.h"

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
  bench::RunAndReportPasses(state, BenchRun(corpus, "run", state.range(0)));
}
BENCHMARK(BM_Run)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// (d) The same run with every lexical-diversity measure chosen (second
// argument 1) or none (0), output every 1 and every 1000: what the measures
// cost over the plain run.
void BM_RunMeasures(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  TRunSettings settings = BenchRun(corpus, "measures", state.range(0));
  settings.Measures = state.range(1) != 0 ? kAllMeasures : TMeasureSet{};
  bench::RunAndReportPasses(state, settings);
}
BENCHMARK(BM_RunMeasures)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// (d2) One measure of V alone at lags from 100 to 10^6, no series lines:
// the per-file means must cost the same per token at every lag (their table
// of windows by V grows a few times a file, not once a window). Processor
// time per token, from the whole process's processor time.
void BM_MeasureMeansByLag(benchmark::State& state) {
  // V sweeps from 1 to 10^6 and back: each window can take V past what
  // the file had so far.
  const bench::TCorpusFile corpus = bench::SweepingTypesCorpus();
  TRunSettings settings = BenchRun(corpus, "means-by-lag", 0);
  settings.LagLength = static_cast<std::uint32_t>(state.range(0));
  settings.Measures = state.range(1) != 0 ? TMeasureSet::Of(TMeasure::kTtr) : TMeasureSet{};
  std::uint64_t tokens = 0;
  for (auto _ : state) tokens += RunProcessing(settings).tokens;
  state.counters["tokens_per_cpu_s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureMeansByLag)
    ->ArgsProduct({{100, 10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

// (e) Texts like real ones, standard format, lag 100, output every 1 and
// every 1000: a generated text whose vocabulary keeps growing (first
// argument 0) and the King James Bible repeated (1; skipped until
// scripts/bench-texts.sh has written it).
void BM_RealisticText(benchmark::State& state) {
  if (state.range(0) == 1 && bench::KingJamesText().empty()) {
    state.SkipWithError("no King James text: run scripts/bench-texts.sh");
    return;
  }
  const bench::TCorpusFile corpus = state.range(0) == 0 ? bench::GrowingVocabularyCorpus(bench::BenchMegabytes())
                                                        : bench::KingJamesCorpus(bench::BenchMegabytes());
  TRunSettings settings = BenchRun(corpus, state.range(0) == 0 ? "heaps" : "kjv", state.range(1));
  settings.Format = THow::JStandard;
  bench::RunAndReportPasses(state, settings);
}
BENCHMARK(BM_RealisticText)
    ->Args({0, 1000})
    ->Args({0, 1})
    ->Args({1, 1000})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// (e2) The King James Bible repeated (LEXARET_BENCH_MB; the figures in
// docs/performance.md at 1000), standard format, lag 100, on 1 thread (the
// reading thread scans it all) or on N: output every 1000 without
// measures, or with every one at every 1 or 1000 (second and third
// arguments).
void BM_Threads(benchmark::State& state) {
  if (bench::KingJamesText().empty()) {
    state.SkipWithError("no King James text: run scripts/bench-texts.sh");
    return;
  }
  const bench::TCorpusFile corpus = bench::KingJamesCorpus(bench::BenchMegabytes());
  TRunSettings settings = BenchRun(corpus, "threads", state.range(1));
  settings.Format = THow::JStandard;
  settings.Threads = static_cast<unsigned>(state.range(0));
  if (state.range(2) != 0) settings.Measures = kAllMeasures;
  bench::RunAndReportPasses(state, settings);
  state.counters["processors"] = UsableProcessors();
}
BENCHMARK(BM_Threads)
    ->ArgNames({"threads", "every", "measures"})
    ->ArgsProduct({{1, 2, 4, 8, 15}, {1000}, {0}})
    ->ArgsProduct({{1, 4, 15}, {1, 1000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// (f) A word list of 2 M real words, one a line, lines format, lag 100,
// output every 1: the whole run, both passes and the final files.
void BM_WordList(benchmark::State& state) {
  if (bench::KingJamesText().empty()) {
    state.SkipWithError("no King James text: run scripts/bench-texts.sh");
    return;
  }
  const bench::TCorpusFile corpus = bench::KingJamesWordList(2000000);
  TRunSettings settings = BenchRun(corpus, "wordlist", 1);
  settings.Format = THow::JLines;
  bench::RunAndReportPasses(state, settings);
  state.counters["whole_run_s"] = state.counters["pass1_s"] + state.counters["pass2_s"];
}
BENCHMARK(BM_WordList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// (g) Many small files: 100,000 files of ten words (standard format, lag
// 5, output every 1000) against one file of the same lines, in one
// sitting: the processor time each file costs beyond its tokens.
void BM_ManySmallFiles(benchmark::State& state) {
  if (bench::KingJamesText().empty()) {
    state.SkipWithError("no King James text: run scripts/bench-texts.sh");
    return;
  }
  bench::TCorpusFile whole;
  const std::vector<std::filesystem::path> files = bench::KingJamesSmallFiles(100000, 10, whole);
  TRunSettings one = BenchRun(whole, "small-files", 1000);
  one.Format = THow::JStandard;
  one.LagLength = 5;
  TRunSettings many = one;
  many.FileList.clear();
  for (const std::filesystem::path& file : files) many.FileList.push_back(DecodeUtf8(file.string()));
  double oneSeconds = 0, manySeconds = 0;
  for (auto _ : state) {
    double before = ProcessorSeconds();
    RunProcessing(one);
    oneSeconds += ProcessorSeconds() - before;
    before = ProcessorSeconds();
    RunProcessing(many);
    manySeconds += ProcessorSeconds() - before;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["one_file_cpu_s"] = oneSeconds / runs;
  state.counters["files_cpu_s"] = manySeconds / runs;
  state.counters["us_per_file_beyond_tokens"] = (manySeconds - oneSeconds) / runs / static_cast<double>(files.size()) * 1e6;
}
BENCHMARK(BM_ManySmallFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// (h) The Python module's road without Python: 200,000 King James words as
// a token sequence in memory, lag 100, every window, first pass only, the
// records kept as columns: processor time a token, all threads, of the
// quickest run (on a shared machine the others measure the neighbours).
void BM_InMemoryTokens(benchmark::State& state) {
  if (bench::KingJamesText().empty()) {
    state.SkipWithError("no King James text: run scripts/bench-texts.sh");
    return;
  }
  const bench::TCorpusFile list = bench::KingJamesWordList(200000);
  std::vector<TMemoryInput> inputs(1);
  inputs[0].kind = TMemoryInput::TKind::kTokens;
  std::ifstream file(list.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  inputs[0].text = std::u16string(bytes.begin(), bytes.end());  // the list is ASCII
  inputs[0].knownTokens = list.tokens;
  TRunSettings settings;
  settings.LagLength = 100;
  settings.OutputEvery = 1;
  TMemoryRunOptions options;
  options.textMeasures = false;
  double least = 1e9;
  std::size_t rows = 0;
  for (auto _ : state) {
    const double before = ProcessorSeconds();
    rows = RunInMemory(settings, inputs, options).windows.tokens.size();
    least = std::min(least, ProcessorSeconds() - before);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["cpu_ns_per_token"] = least / static_cast<double>(list.tokens) * 1e9;
  state.counters["tokens_per_cpu_s"] = static_cast<double>(list.tokens) / least;
}
BENCHMARK(BM_InMemoryTokens)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Floor(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(bench::BenchMegabytes());
  bench::MeasureFloor(state, corpus.path);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace lexaret
