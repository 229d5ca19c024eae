// MTLD and MSTTR of whole texts against exact rational references
// (Python's fractions, rounded once): the paper's definition and the
// conventions other tools use, and the edge cases (a text whose TTR never
// falls to the threshold, one word repeated, a text shorter than a segment).
#include "stats/TextSequence.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace lexaret {
namespace {

// The same pseudo-random texts the reference script makes.
std::vector<std::uint32_t> Text(int n, std::uint32_t vocabulary, std::uint64_t seed) {
  std::vector<std::uint32_t> words;
  std::uint64_t x = seed;
  for (int k = 0; k < n; ++k) {
    x = (x * 1103515245 + 12345) % (std::uint64_t{1} << 31);
    words.push_back(static_cast<std::uint32_t>((x >> 16) % vocabulary));
  }
  return words;
}

std::optional<double> Value(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }

TEST(TextSequence, MtldAndMsttrAgreeWithExactReferences) {
  const std::optional<double> none;
  const struct {
    const char* name;
    std::vector<std::uint32_t> text;
    TMtldOptions options;
    std::optional<double> mtld;
    std::optional<double> msttr[3];  // segments of 3, 50 and 100000 tokens
  } cases[] = {
      {"every word distinct: no factor", {0, 1, 2, 3}, {}, none, {1.0, none, none}},
      {"one word repeated", {0, 0, 0, 0}, {}, 2.0, {0.3333333333333333, none, none}},
      {"0.72, at or below", Text(2000, 60, 7), {}, 37.03355265987868, {0.9819819819819819, 0.667, none}},
      {"0.5, strictly below", Text(2000, 60, 7), {1, 2, true, 0, false}, 94.03254972875226, {}},
      {"factors of 10 tokens at least", Text(2000, 60, 7), {72, 100, false, 10, false}, 38.45801959681646, {}},
      {"tokens over the mean factor count", Text(2000, 60, 7), {72, 100, false, 0, true}, 37.02779749030588, {}},
      {"0.66, a large vocabulary", Text(5000, 4000, 11), {66, 100, false, 0, false}, 3445.9647024880114,
       {0.9997999199679872, 0.9936, none}},
  };
  for (const auto& c : cases) {
    TSequenceMeasures measures;
    measures.mtld = true;
    measures.mtldOptions = c.options;
    TTextSequence sequence(measures);
    for (int round = 0; round < 2; ++round) {  // the second: after Take reset it
      for (std::uint32_t word : c.text) sequence.Add(word);
      const std::vector<double> values = sequence.Take();
      ASSERT_EQ(values.size(), 1u);
      EXPECT_EQ(Value(values[0]), c.mtld) << c.name;
    }
    if (!c.options.strict && c.options.minimumFactor == 0 && !c.options.tokensOverFactors) {
      const std::uint32_t lengths[] = {3, 50, 100000};
      for (int k = 0; k < 3; ++k) {
        TSequenceMeasures segments;
        segments.msttr = true;
        segments.segment = lengths[k];
        TTextSequence msttr(segments);
        for (std::uint32_t word : c.text) msttr.Add(word);
        EXPECT_EQ(Value(msttr.Take().at(0)), c.msttr[k]) << c.name << ", segments of " << lengths[k];
      }
    }
  }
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
