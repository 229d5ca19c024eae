// The word hash by word length: short words (most tokens) and the long
// ones of the lines format, whose lines are tokens. Bytes hashed a second,
// over 1,024 different words of each length so that nothing is cached.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "run/WordDictionary.h"

namespace lexaret {
namespace {

void BM_WordHash(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(1);
  std::vector<std::u16string> words(1024);
  for (std::u16string& word : words) {
    for (std::size_t k = 0; k < units; ++k) word += static_cast<char16_t>(u'a' + random() % 26);
  }
  const std::uint64_t seed = TWordDictionary::RandomSeed();
  std::size_t next = 0;
  std::uint32_t sum = 0;
  for (auto _ : state) {
    sum += TWordDictionary::Hash(words[next], seed);
    next = (next + 1) & 1023;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(units * 2 * state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WordHash)->Arg(4)->Arg(12)->Arg(40)->Arg(100)->Arg(400);

}  // namespace
}  // namespace lexaret
