// The word formats over generated running text mixing Latin, Cyrillic and
// vocalised Arabic with punctuation, digits and line breaks (200 MB unless
// LEXARET_BENCH_MB says otherwise):
//  - code units per second of each scanner with a receiver that does nothing;
//  - tokens per second of each pass of the whole run in each format;
//  - the floor on the same text (read, decode, split at spaces, count);
//  - what the normaliser would cost a run over Latin text if every word went
//    through it, against the scanner that skips it.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "platform/SimdLevel.h"
#include "platform/TextFile.h"
#include "run/WordDictionary.h"
#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {
namespace {

const TTextBuffer& MixedText() {
  static TTextBuffer text;
  if (text.Size() == 0) ReadUtf8File(DecodeUtf8(bench::MixedTextCorpus(bench::BenchMegabytes()).path.string()), text);
  return text;
}

void BM_Scanner(benchmark::State& state) {
  const TTextBuffer& text = MixedText();
  std::uint64_t tokens = 0;
  auto count = [&](std::u16string_view, TPosition, TPosition, std::int32_t, TToT) { ++tokens; };
  TTokenization tokenizer(TMainFN::Of(count), state.range(1) != 0, static_cast<THow>(state.range(0)));
  for (auto _ : state) tokenizer.TokenizeString(text.View());
  state.counters["units_per_s"] =
      benchmark::Counter(static_cast<double>(text.Size()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["tokens"] = static_cast<double>(tokens / state.iterations());
}
// {format, lowercase}: standard, arabic, corpus, and standard lowercased.
BENCHMARK(BM_Scanner)
    ->Args({0, 0})->Args({1, 0})->Args({5, 0})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RunFormat(benchmark::State& state) {
  const bench::TCorpusFile corpus = bench::MixedTextCorpus(bench::BenchMegabytes());
  TRunSettings settings;
  settings.OutputStem = bench::OutputStem("format");
  settings.Format = static_cast<THow>(state.range(0));
  settings.OutputEvery = 1000;
  settings.FileList = {DecodeUtf8(corpus.path.string())};
  bench::RunAndReportPasses(state, settings);
}
BENCHMARK(BM_RunFormat)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FloorMixed(benchmark::State& state) {
  bench::MeasureFloor(state, bench::MixedTextCorpus(bench::BenchMegabytes()).path);
}
BENCHMARK(BM_FloorMixed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Standard scanner over Latin text into a counting dictionary, as a run does;
// range(0) = 1 also passes every word through the normaliser.
void BM_LatinNormaliser(benchmark::State& state) {
  static TTextBuffer text;
  if (text.Size() == 0) ReadUtf8File(DecodeUtf8(bench::LatinTextCorpus(bench::BenchMegabytes()).path.string()), text);
  const bool normaliseAll = state.range(0) != 0;
  for (auto _ : state) {
    TWordDictionary counts;
    std::vector<std::uint32_t> tally;
    std::u16string word;
    auto count = [&](std::u16string_view token, TPosition, TPosition, std::int32_t, TToT) {
      if (normaliseAll) {
        word.assign(token);
        NormalizeArabicWord(word);
        token = word;
      }
      bench::CountWord(counts, tally, token);
    };
    TTokenization tokenizer(TMainFN::Of(count), false, THow::JStandard);
    tokenizer.TokenizeString(text.View());
    benchmark::DoNotOptimize(counts.Size());
  }
  state.counters["units_per_s"] =
      benchmark::Counter(static_cast<double>(text.Size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LatinNormaliser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Decoding and scanning alone at each vector level, in one sitting: the
// King James Bible (nearly all ASCII) and the mixed text, standard format,
// a receiver that does nothing. {text: 0 Bible, 1 mixed; level}.
void BM_DecodeAndScan(benchmark::State& state) {
  const std::filesystem::path file = state.range(0) == 0 ? bench::KingJamesCorpus(bench::BenchMegabytes()).path
                                                         : bench::MixedTextCorpus(bench::BenchMegabytes()).path;
  const TSimdLevel level = LimitSimdLevel(static_cast<TSimdLevel>(state.range(1)));
  std::uint64_t tokens = 0;
  auto count = [&](std::u16string_view, TPosition, TPosition, std::int32_t, TToT) { ++tokens; };
  for (auto _ : state) {
    TTokenization tokenizer(TMainFN::Of(count), false, THow::JStandard);
    tokenizer.TokenizeFile(DecodeUtf8(file.string()));
  }
  LimitSimdLevel(DetectedSimdLevel());
  state.SetLabel(SimdLevelName(level));
  state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(std::filesystem::file_size(file)) *
                                                         state.iterations(), benchmark::Counter::kIsRate);
  state.counters["tokens_per_s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndScan)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace lexaret
