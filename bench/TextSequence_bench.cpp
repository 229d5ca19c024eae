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
  options.order = static_cast<TOrderSet>(state.range(0));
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

}  // namespace
}  // namespace lexaret::bench
