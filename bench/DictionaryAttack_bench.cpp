// A text crafted against the word hash: 40,000 distinct words chosen by brute
// force so that, under the hash without a key (seed 0, the hash as it was
// before it was keyed), all of them start their search in the same 32 of
// 65,536 slots. Linear probing then walks one cluster that grows with every
// new word.
//  - Dictionary/<words>/<keyed>: inserting the words and looking each up
//    three times, with seed 0 (keyed = 0) and with a random seed (1);
//  - Run/<crafted>: a whole run (spaces format, lag 100) over the words,
//    each three times, crafted (1) against plain counter words (0): the run
//    keys its dictionary, so both run at the same speed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/Utf8.h"
#include "run/WordDictionary.h"

namespace lexaret {
namespace {

constexpr std::size_t kWords = 40000;

std::u16string CounterWord(std::uint64_t number) {
  std::u16string word = u"w";
  for (int k = 0; k < 6; ++k) {
    word += static_cast<char16_t>(u'a' + number % 26);
    number /= 26;
  }
  return word;
}

const std::vector<std::u16string>& Words(bool crafted) {
  static std::vector<std::u16string> words[2];
  std::vector<std::u16string>& chosen = words[crafted];
  for (std::uint64_t number = 0; chosen.size() < kWords; ++number) {
    std::u16string word = CounterWord(number);
    if (!crafted || (TWordDictionary::Hash(word, 0) & 0xFFFF) < 32) chosen.push_back(std::move(word));
  }
  return chosen;
}

void BM_Dictionary(benchmark::State& state) {
  const std::vector<std::u16string>& words = Words(state.range(0) != 0);
  for (auto _ : state) {
    TWordDictionary dictionary(state.range(1) != 0 ? TWordDictionary::RandomSeed() : 0);
    std::vector<std::uint32_t> tally;
    for (int round = 0; round < 3; ++round) {
      for (const std::u16string& word : words) bench::CountWord(dictionary, tally, word);
    }
    benchmark::DoNotOptimize(dictionary.Size());
  }
  state.counters["lookups_per_s"] =
      benchmark::Counter(3.0 * kWords * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Dictionary)->ArgNames({"crafted", "keyed"})
    ->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory of a large vocabulary: 20 million distinct words of 8 units (kept
// whole in their slots, so no text besides), the peak resident memory per
// word, growth of the table included. Run alone to read its own peak.
void BM_DistinctWordsMemory(benchmark::State& state) {
  const auto words = static_cast<std::uint64_t>(state.range(0));
  const std::uint64_t before = PeakResidentBytes();
  for (auto _ : state) {
    TWordDictionary dictionary;
    std::u16string word = u"w0000000";
    for (std::uint64_t number = 0; number < words; ++number) {
      std::uint64_t rest = number;
      for (int k = 7; k >= 1; --k, rest /= 26) word[k] = static_cast<char16_t>(u'a' + rest % 26);
      benchmark::DoNotOptimize(dictionary.FindOrAdd(word));
    }
    state.counters["peak_bytes_per_word"] =
        static_cast<double>(PeakResidentBytes() - before) / static_cast<double>(words);
  }
}
BENCHMARK(BM_DistinctWordsMemory)->Arg(20000000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_Run(benchmark::State& state) {
  const bool crafted = state.range(0) != 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lexaret-bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / (crafted ? "crafted-words.txt" : "counter-words.txt");
  std::string text;
  for (int round = 0; round < 3; ++round) {
    for (const std::u16string& word : Words(crafted)) {
      text += EncodeUtf8(word);
      text += ' ';
    }
  }
  std::ofstream(file, std::ios::binary) << text;
  TRunSettings settings;
  settings.Format = THow::JWhiteSpaces;
  settings.OutputEvery = 1000;
  settings.OutputStem = bench::OutputStem("attack");
  settings.FileList = {DecodeUtf8(file.string())};
  bench::RunAndReportPasses(state, settings);
}
BENCHMARK(BM_Run)->ArgName("crafted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lexaret
