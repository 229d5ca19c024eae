// The measures of a whole text's order on the King James Bible (about
// 790,000 words, run scripts/bench-texts.sh first), each alone: tokens a
// second of processor time. The words are numbered beforehand, as the
// window hands them over; only the measure is timed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "CorpusGenerator.h"
#include "stats/TextSequence.h"

namespace lexaret::bench {
namespace {

// The Bible's words, lowercased, numbered in order of first coming.
const std::vector<std::uint32_t>& BibleNumbers() {
  static const std::vector<std::uint32_t> numbers = [] {
    std::vector<std::uint32_t> out;
    const std::filesystem::path path = KingJamesText();
    if (path.empty()) return out;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unordered_map<std::string, std::uint32_t> words;
    std::string word;
    for (const char c : text + " ") {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'') {
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      } else if (!word.empty()) {
        out.push_back(words.try_emplace(word, static_cast<std::uint32_t>(words.size())).first->second);
        word.clear();
      }
    }
    return out;
  }();
  return numbers;
}

void BM_OrderMeasure(benchmark::State& state) {
  const std::vector<std::uint32_t>& numbers = BibleNumbers();
  if (numbers.empty()) {
    state.SkipWithError("no King James Bible: run scripts/bench-texts.sh");
    return;
  }
  TMeasureOptions options;
  options.order = TOrderSet::FromBits(static_cast<std::uint32_t>(state.range(0)));
  options.segment = 100;
  TTextSequence sequence(options);
  for (auto _ : state) {
    sequence.Add(numbers.data(), numbers.size());
    benchmark::DoNotOptimize(sequence.Take());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * numbers.size()));
  state.SetLabel(std::to_string(numbers.size()) + " tokens");
}

constexpr std::int64_t Bit(TOrderMeasure m) { return std::int64_t{1} << static_cast<int>(m); }

BENCHMARK(BM_OrderMeasure)
    ->ArgName("measures")
    ->Arg(Bit(TOrderMeasure::kMtld))
    ->Arg(Bit(TOrderMeasure::kMtldMaBid))
    ->Arg(Bit(TOrderMeasure::kMtldMaWrap))
    ->Arg(Bit(TOrderMeasure::kMtld) | Bit(TOrderMeasure::kMtldMaBid) | Bit(TOrderMeasure::kMtldMaWrap))
    ->Arg(Bit(TOrderMeasure::kMsttr))
    ->Arg(Bit(TOrderMeasure::kVocd))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The moving averages' cost a token, which stays flat from 10^4 to 10^6
// tokens on texts where no walk can end (one word at a threshold of 1e-9,
// distinct words at 0.999999999, a minimum factor past the text) as on real
// text: arguments text (0 one word, 1 distinct words, 2 the Bible, run on
// from its start as often as it takes), tokens, setting (0 the default
// 0.72, 1 1e-9, 2 0.999999999, 3 minimum factor 4294967295).
void BM_MovingAverages(benchmark::State& state) {
  const auto kind = state.range(0);
  const auto n = static_cast<std::size_t>(state.range(1));
  std::vector<std::uint32_t> numbers(n);
  if (kind == 2) {
    const std::vector<std::uint32_t>& bible = BibleNumbers();
    if (bible.empty()) {
      state.SkipWithError("no King James Bible: run scripts/bench-texts.sh");
      return;
    }
    for (std::size_t k = 0; k < n; ++k) numbers[k] = bible[k % bible.size()];
  } else {
    for (std::size_t k = 0; k < n; ++k) numbers[k] = kind == 0 ? 0 : static_cast<std::uint32_t>(k);
  }
  TMeasureOptions options;
  options.order = TOrderSet::Of(TOrderMeasure::kMtldMaBid) |
                  TOrderSet::Of(TOrderMeasure::kMtldMaWrap);
  switch (state.range(2)) {
    case 1: options.mtldOptions.thresholdNumerator = 1, options.mtldOptions.thresholdDenominator = 1000000000; break;
    case 2: options.mtldOptions.thresholdNumerator = 999999999, options.mtldOptions.thresholdDenominator = 1000000000; break;
    case 3: options.mtldOptions.minimumFactor = 4294967295u; break;
    default: break;
  }
  TTextSequence sequence(options);
  for (auto _ : state) {
    sequence.Add(numbers.data(), numbers.size());
    benchmark::DoNotOptimize(sequence.Take());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

BENCHMARK(BM_MovingAverages)
    ->ArgNames({"text", "tokens", "setting"})
    ->ArgsProduct({{0, 1, 2}, {10000, 100000, 1000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace lexaret::bench
