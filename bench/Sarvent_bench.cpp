// (a) The token handler alone: a prepared stream of 20 million Zipf tokens
// (200,000-word vocabulary) fed straight into the window, no series lines.
// The cost per token must not grow with the lag.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "run/Sarvent.h"

namespace lexaret {

struct TSarventAccess {
  static void Feed(TSarvent& sarvent, std::u16string_view token) {
    sarvent.numbering_.ProcessToken(token, 0, 0, 0, TToT::zStandard);
  }
};

namespace {

void BM_ProcessToken(benchmark::State& state) {
  static const bench::TZipfVocabulary vocabulary(200000);
  static const bench::TTokenStream stream = bench::ZipfTokenStream(vocabulary, 20000000);
  const std::vector<std::u16string_view>& tokens = stream.tokens;
  const auto lag = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    TSarvent sarvent(bench::OutputStem("process-token"), true, THow::JWhiteSpaces, lag, 0);
    for (std::u16string_view token : tokens) TSarventAccess::Feed(sarvent, token);
    benchmark::DoNotOptimize(sarvent.ExportAveragesAndResetThem());
  }
  state.counters["tokens_per_s"] =
      benchmark::Counter(static_cast<double>(tokens.size()) * state.iterations(), benchmark::Counter::kIsRate);
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_ProcessToken)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// (b) A window that never fills: one word repeated, the lag above the
// text's length, so every token raises its count to one never seen before
// and asks for a new entropy term. Costs seconds, not minutes, and memory
// for the ring only (4 bytes a token), not a table of every count.
void BM_WindowNeverFills(benchmark::State& state) {
  const auto tokens = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    TSarvent sarvent(bench::OutputStem("never-fills"), true, THow::JWhiteSpaces, 4294967295u, 0);
    for (std::uint64_t k = 0; k < tokens; ++k) TSarventAccess::Feed(sarvent, u"the");
    benchmark::DoNotOptimize(sarvent.ExportAveragesAndResetThem());
  }
  state.counters["ns_per_token"] = benchmark::Counter(
      static_cast<double>(tokens) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_WindowNeverFills)->Arg(50000000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace lexaret
