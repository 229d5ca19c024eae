// The measures of whole texts that depend on their order against the
// references of tools/measures_reference.py --texts, and the parsing of
// MTLD's threshold.
#include "stats/TextSequence.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace lexaret {
namespace {

// The same pseudo-random texts the reference script makes.
std::vector<std::uint32_t> Text(std::uint32_t n, std::uint32_t vocabulary, std::uint64_t seed) {
  std::vector<std::uint32_t> words;
  std::uint64_t x = seed;
  for (std::uint32_t k = 0; k < n; ++k) {
    x = (x * 1103515245 + 12345) % (std::uint64_t{1} << 31);
    words.push_back(static_cast<std::uint32_t>((x >> 16) % vocabulary));
  }
  return words;
}

struct TTextCase {
  const char* name;
  std::vector<std::uint32_t> words;  // or, when empty, Text(n, vocabulary, seed)
  struct {
    std::uint32_t n, vocabulary, seed;
  } random;
  struct {
    std::uint32_t p, q;
    bool strict;
    std::uint32_t minimumFactor;
    bool tokensOverFactors;
    std::uint32_t segment;
  } options;
  double values[kOrderMeasureCount];
};

const TTextCase kTextCases[] = {
#pragma push_macro("NAN")
#undef NAN
#define NAN std::numeric_limits<double>::quiet_NaN()
#define LEXARET_TEXT_CASES
#include "stats/TextMeasuresReference.inc"
#undef LEXARET_TEXT_CASES
#pragma pop_macro("NAN")
};

// Each measure of the texts' order against the reference (exact fractions
// for the MTLD family and MSTTR, rounded once, so the same double; vocd-D's
// fit to 60 digits from the same samples, so within a few units of the last
// place): the paper's definition and the conventions other tools use, and
// the edge cases (a text shorter than a factor, a TTR exactly at the
// threshold or never down to it, one word repeated, every word distinct,
// a text too short for vocd-D's samples).
TEST(TextSequence, EveryMeasureAgreesWithItsReference) {
  for (const TTextCase& c : kTextCases) {
    TMeasureOptions measures;
    measures.order = (TOrderSet{1} << kOrderMeasureCount) - 1;
    measures.mtldOptions = {c.options.p, c.options.q, c.options.strict, c.options.minimumFactor,
                            c.options.tokensOverFactors};
    measures.segment = c.options.segment;
    const std::vector<std::uint32_t> words =
        c.words.empty() ? Text(c.random.n, c.random.vocabulary, c.random.seed) : c.words;
    TTextSequence sequence(measures);
    for (int round = 0; round < 2; ++round) {  // the second: after Take reset it
      for (std::uint32_t word : words) sequence.Add(word);
      const std::vector<double> values = sequence.Take();
      ASSERT_EQ(values.size(), static_cast<std::size_t>(kOrderMeasureCount));
      for (int m = 0; m < kOrderMeasureCount; ++m) {
        const std::string what = std::string(c.name) + ": " + kOrderMeasureTable[m].name;
        const double want = c.values[m];
        if (std::isnan(want)) {
          EXPECT_TRUE(std::isnan(values[m])) << what << ": N/A expected, got " << values[m];
        } else if (static_cast<TOrderMeasure>(m) == TOrderMeasure::kVocd) {
          EXPECT_NEAR(values[m], want, 4e-15 * want) << what;
        } else {
          EXPECT_EQ(values[m], want) << what;
        }
      }
    }
  }
}

// Each measure alone gives what it gives among the others: the moving
// averages share their forward walks, so one without the other must still
// walk them.
TEST(TextSequence, EachMeasureAloneAsAmongTheOthers) {
  for (const TTextCase& c : kTextCases) {
    const std::vector<std::uint32_t> words =
        c.words.empty() ? Text(c.random.n, c.random.vocabulary, c.random.seed) : c.words;
    for (int m = 0; m < kOrderMeasureCount; ++m) {
      TMeasureOptions measures;
      measures.order = TOrderSet{1} << m;
      measures.mtldOptions = {c.options.p, c.options.q, c.options.strict, c.options.minimumFactor,
                              c.options.tokensOverFactors};
      measures.segment = c.options.segment;
      TTextSequence sequence(measures);
      for (std::uint32_t word : words) sequence.Add(word);
      const std::vector<double> values = sequence.Take();
      ASSERT_EQ(values.size(), 1u);
      const double want = c.values[m];
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(values[0])) << c.name << ": " << kOrderMeasureTable[m].name;
      } else {
        EXPECT_NEAR(values[0], want, 4e-15 * want) << c.name << ": " << kOrderMeasureTable[m].name;
      }
    }
  }
}

// A text of nearly all distinct words: no walk can end beyond the few
// repeats the text holds, so the moving averages do not walk the whole
// text from every token (a word list of 10^6 entries would take hours).
TEST(TextSequence, MovingAveragesOfAWordListAreQuick) {
  TMeasureOptions measures;
  measures.order = (TOrderSet{1} << static_cast<int>(TOrderMeasure::kMtldMaBid)) |
                   (TOrderSet{1} << static_cast<int>(TOrderMeasure::kMtldMaWrap));
  TTextSequence sequence(measures);
  const std::uint32_t n = 2000000;
  for (std::uint32_t k = 0; k < n; ++k) sequence.Add(k == n / 2 ? 0 : k);  // one repeat
  const std::vector<double> values = sequence.Take();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_TRUE(std::isnan(values[0]));
  EXPECT_TRUE(std::isnan(values[1]));
}

TEST(TextSequence, ThresholdsAreDecimalFractionsBetweenZeroAndOne) {
  const struct {
    const char* text;
    bool ok;
    std::uint64_t numerator, denominator;
  } cases[] = {
      {"0.72", true, 72, 100}, {"0.5", true, 5, 10},        {"0.000000001", true, 1, 1000000000},
      {"0.0", false, 0, 0},    {"1.0", false, 0, 0},        {"0.", false, 0, 0},
      {".72", false, 0, 0},    {"0.7a", false, 0, 0},       {"0.1234567891", false, 0, 0},
  };
  for (const auto& c : cases) {
    TMtldOptions options;
    EXPECT_EQ(ParseThreshold(c.text, options), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(options.thresholdNumerator, c.numerator) << c.text;
      EXPECT_EQ(options.thresholdDenominator, c.denominator) << c.text;
    }
  }
}

}  // namespace
}  // namespace lexaret
