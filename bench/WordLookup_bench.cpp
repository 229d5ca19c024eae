// The word look-up alone, per token, at vocabularies beyond the cache:
// Zipf streams of 20 million tokens over 293,000 and 1,000,000 words, each
// word looked up as it comes (one at a time) or as the run does it (the
// word numbering's batches of sixteen, whose slots are asked for ahead).
// Processor time of the looking-up thread, per token.
#include <benchmark/benchmark.h>
#include <map>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "run/WordNumbering.h"

namespace lexaret {
namespace {

const bench::TTokenStream& Stream(std::size_t words) {
  static std::map<std::size_t, std::pair<bench::TZipfVocabulary, bench::TTokenStream>> streams;
  auto found = streams.find(words);
  if (found == streams.end()) {
    bench::TZipfVocabulary vocabulary(words);
    bench::TTokenStream stream = bench::ZipfTokenStream(vocabulary, 20000000);
    found = streams.emplace(words, std::make_pair(std::move(vocabulary), std::move(stream))).first;
  }
  return found->second.second;
}

void ReportPerToken(benchmark::State& state, std::size_t tokens, std::size_t types) {
  state.counters["ns_per_token"] = benchmark::Counter(static_cast<double>(tokens) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["types"] = static_cast<double>(types);
}

void BM_LookUpOneAtATime(benchmark::State& state) {
  const std::vector<std::u16string_view>& tokens = Stream(static_cast<std::size_t>(state.range(0))).tokens;
  std::size_t types = 0;
  for (auto _ : state) {
    TWordDictionary dictionary;
    for (std::u16string_view token : tokens) benchmark::DoNotOptimize(dictionary.FindOrAdd(token));
    types = dictionary.Size();
  }
  ReportPerToken(state, tokens.size(), types);
}
BENCHMARK(BM_LookUpOneAtATime)->Arg(293000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TNothing {
  void Take(const std::uint32_t*, std::size_t) {}
};

void BM_LookUpInBatches(benchmark::State& state) {
  const std::vector<std::u16string_view>& tokens = Stream(static_cast<std::size_t>(state.range(0))).tokens;
  std::size_t types = 0;
  TNothing nothing;
  for (auto _ : state) {
    TNumberPipe pipe(TNumberPipe::TSink::Bind<&TNothing::Take>(&nothing));
    TWordNumbering numbering(pipe);
    for (std::u16string_view token : tokens) numbering.ProcessToken(token, 0, 0, 0, TToT::zStandard);
    numbering.Flush();
    pipe.Drain();
    types = numbering.Words();
  }
  ReportPerToken(state, tokens.size(), types);
}
BENCHMARK(BM_LookUpInBatches)->Arg(293000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lexaret
