// The Arabic normaliser on hostile words, against the step-by-step form it
// replaced (kept in tests/ as the reference):
//  - "shaddas": one letter, fatha and kasra N/2 times, then N shaddas; the
//    step-by-step form moves each shadda one place per pass;
//  - "doubled": one letter and N fathas, halved pass by pass;
//  - "vocalised": a plain vocalised word, for scale.
// Arg: the number of marks N; N = 80,000 is a word of 160,001 units
// (320 KB). The reference runs only up to 20,000 marks: on that 320 KB word
// it needs about half a minute.
#include <benchmark/benchmark.h>

#include <string>

#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/ReferenceArabicNormalizer.h"

namespace lexaret {
namespace {

std::u16string ShaddasAfterMarks(std::size_t marks) {
  std::u16string word = u"\u0628";
  for (std::size_t k = 0; k < marks / 2; ++k) word += u"\u064E\u0650";
  word.append(marks, u'\u0651');
  return word;
}

std::u16string DoubledFathas(std::size_t marks) { return u"\u0628" + std::u16string(marks, u'\u064E'); }

template <void (*Normalize)(std::u16string&), std::u16string (*Word)(std::size_t)>
void BM_Normalize(benchmark::State& state) {
  const std::u16string word = Word(static_cast<std::size_t>(state.range(0)));
  std::u16string copy;
  for (auto _ : state) {
    copy = word;
    Normalize(copy);
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["units"] = static_cast<double>(word.size());
}

BENCHMARK(BM_Normalize<NormalizeArabicWord, ShaddasAfterMarks>)
    ->Name("shaddas/fast")->Arg(20000)->Arg(80000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normalize<test::ReferenceNormalizeArabicWord, ShaddasAfterMarks>)
    ->Name("shaddas/reference")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Normalize<NormalizeArabicWord, DoubledFathas>)
    ->Name("doubled/fast")->Arg(20000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normalize<test::ReferenceNormalizeArabicWord, DoubledFathas>)
    ->Name("doubled/reference")->Arg(20000)->Arg(160000)->Unit(benchmark::kMillisecond);

std::u16string Vocalised(std::size_t) { return u"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F\u064C"; }
BENCHMARK(BM_Normalize<NormalizeArabicWord, Vocalised>)->Name("vocalised/fast")->Arg(0);
BENCHMARK(BM_Normalize<test::ReferenceNormalizeArabicWord, Vocalised>)->Name("vocalised/reference")->Arg(0);

}  // namespace
}  // namespace lexaret
