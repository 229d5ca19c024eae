// The word numbering looks tokens up in batches: the numbers must be those
// of one look-up at a time, in the same order, whatever mixes of short,
// long and wide words come and wherever the run flushes; a stop is seen
// with every token handed in before it numbered.
#include "run/WordNumbering.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace lexaret {
namespace {

struct TCollected {
  std::vector<std::uint32_t> numbers;
  void Take(const std::uint32_t* n, std::size_t count) { numbers.insert(numbers.end(), n, n + count); }
};

std::vector<std::u16string> MixedTokens(std::size_t count) {
  std::vector<std::u16string> tokens;
  std::uint32_t state = 7;
  for (std::size_t k = 0; k < count; ++k) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t pick = state >> 8;
    switch (pick % 6) {
      case 0: tokens.push_back(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + pick % 26))); break;  // in its slot
      case 1: tokens.push_back(u"longer-word-" + std::u16string(1, static_cast<char16_t>(u'a' + pick % 300)));
        break;  // in the arena
      case 2: tokens.push_back(std::u16string(1 + pick % 3, static_cast<char16_t>(0x0627 + pick % 20))); break;  // wide, in its slot
      case 3: tokens.push_back(std::u16string(6, static_cast<char16_t>(0x0627 + pick % 20))); break;  // wide, in the arena
      case 4: tokens.push_back(std::u16string(250 + pick % 20, static_cast<char16_t>(u'a' + pick % 3))); break;  // either side of 256
      default: tokens.push_back(u""); break;
    }
  }
  return tokens;
}

TEST(WordNumbering, BatchesGiveTheNumbersOfOneAtATime) {
  const std::vector<std::u16string> tokens = MixedTokens(20000);
  TWordDictionary plain;
  std::vector<std::uint32_t> expected;
  for (const std::u16string& token : tokens) expected.push_back(plain.FindOrAdd(token));

  for (const std::size_t flushEvery : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{1000}, std::size_t{0}}) {
    TCollected collected;
    TNumberPipe pipe(TNumberPipe::TSink::Bind<&TCollected::Take>(&collected));
    TWordNumbering numbering(pipe);
    TNumberLog log({}, std::size_t{1} << 20);
    numbering.SetLog(&log);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      numbering.ProcessToken(tokens[k], 0, 0, 0, TToT::zStandard);
      if (flushEvery != 0 && k % flushEvery == flushEvery - 1) numbering.Flush();
    }
    numbering.Flush();
    pipe.Drain();
    EXPECT_EQ(numbering.Tokens(), tokens.size()) << flushEvery;
    EXPECT_EQ(collected.numbers, expected) << flushEvery;
    // The numbers kept for the second pass are the same ones.
    log.Finish();
    std::vector<std::uint32_t> logged;
    const std::uint32_t* numbers;
    while (std::size_t got = log.Next(numbers, 4096)) logged.insert(logged.end(), numbers, numbers + got);
    EXPECT_EQ(logged, expected) << flushEvery;
  }
}

TEST(WordNumbering, AStopComesWithEveryTokenBeforeItNumbered) {
  TCollected collected;
  TNumberPipe pipe(TNumberPipe::TSink::Bind<&TCollected::Take>(&collected));
  TWordNumbering numbering(pipe);
  TStopFlag stop{true};
  numbering.SetStop(&stop);
  std::uint64_t handed = 0;
  try {
    for (;; ++handed) numbering.ProcessToken(handed % 3 == 0 ? u"a-rather-long-word" : u"b", 0, 0, 0, TToT::zStandard);
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
    ++handed;  // the token in whose handing the stop was seen
  }
  pipe.Drain();
  EXPECT_EQ(numbering.Tokens(), handed);
  EXPECT_EQ(collected.numbers.size(), handed);
  EXPECT_GE(handed, TWordNumbering::kCheckEvery);
  EXPECT_LT(handed, TWordNumbering::kCheckEvery + 32);
}

}  // namespace
}  // namespace lexaret
