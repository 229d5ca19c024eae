// The window alone, on one thread: word numbers prepared beforehand (the
// King James Bible's, repeated to 20 million tokens, or Zipf numbers when
// the Bible is not there) counted at lag 100 into a sink that keeps
// nothing. What the window's thread costs a token, without the reading
// thread or the writers.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unordered_map>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "stats/Window.h"

namespace lexaret {
namespace {

constexpr std::size_t kTokens = 20000000;

std::vector<std::uint32_t> BibleNumbers() {
  std::vector<std::uint32_t> numbers;
  const std::filesystem::path path = bench::KingJamesText();
  if (path.empty()) return numbers;
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unordered_map<std::string, std::uint32_t> dictionary;
  std::string word;
  std::vector<std::uint32_t> once;
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word += c;
    } else if (!word.empty()) {
      once.push_back(dictionary.try_emplace(word, static_cast<std::uint32_t>(dictionary.size())).first->second);
      word.clear();
    }
  }
  while (numbers.size() < kTokens) numbers.insert(numbers.end(), once.begin(), once.end());
  numbers.resize(kTokens);
  return numbers;
}

std::vector<std::uint32_t> ZipfNumbers() {
  const bench::TZipfVocabulary vocabulary(200000);
  const bench::TTokenStream stream = bench::ZipfTokenStream(vocabulary, kTokens);
  std::unordered_map<std::u16string_view, std::uint32_t> dictionary;
  std::vector<std::uint32_t> numbers;
  numbers.reserve(kTokens);
  for (std::u16string_view token : stream.tokens) {
    numbers.push_back(dictionary.try_emplace(token, static_cast<std::uint32_t>(dictionary.size())).first->second);
  }
  return numbers;
}

const std::vector<std::uint32_t>& Numbers() {
  static const std::vector<std::uint32_t> numbers = [] {
    std::vector<std::uint32_t> bible = BibleNumbers();
    return bible.empty() ? ZipfNumbers() : bible;
  }();
  return numbers;
}

struct TNullSink final : TWindowSink {
  void Window(const TWindowRecord& record) override { benchmark::DoNotOptimize(record.entropy); ++records; }
  void Flush() override {}
  void Restart() override {}
  std::uint64_t records = 0;
};

// Arguments: output every, and 1 with every measure chosen.
void BM_WindowCount(benchmark::State& state) {
  const std::vector<std::uint32_t>& numbers = Numbers();
  const auto every = static_cast<std::uint32_t>(state.range(0));
  const TMeasureSet measures = state.range(1) != 0 ? kAllMeasures : TMeasureSet{};
  TNullSink sink;
  for (auto _ : state) {
    TWindow window(sink, 100, every, measures);
    // The pipe's blocks are 8192 numbers.
    for (std::size_t k = 0; k < numbers.size(); k += 8192) {
      window.Count(numbers.data() + k, std::min<std::size_t>(8192, numbers.size() - k));
    }
    benchmark::DoNotOptimize(window.TakeFileTotals());
  }
  state.counters["ns_per_token"] = benchmark::Counter(static_cast<double>(numbers.size()) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["records"] = static_cast<double>(sink.records) / state.iterations();
}
BENCHMARK(BM_WindowCount)
    ->ArgNames({"every", "measures"})
    ->Args({1000, 0})
    ->Args({1, 0})
    ->Args({1000, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace lexaret
