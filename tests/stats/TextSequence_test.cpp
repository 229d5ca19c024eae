// The measures of whole texts that depend on their order against the
// references of tools/measures_reference.py --texts, and the parsing of
// MTLD's threshold.
#include "stats/TextSequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/Error.h"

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
    measures.order = TOrderSet::First(kOrderMeasureCount);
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

// The walks' complete factor lengths from every token of `words`, to the
// text's end, by the definition: no shortcut.
std::vector<std::uint64_t> WalkLengths(const std::vector<std::uint32_t>& words, double threshold) {
  std::vector<std::uint64_t> lengths;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::vector<bool> seen(*std::max_element(words.begin(), words.end()) + 1, false);
    std::size_t types = 0;
    for (std::size_t c = 1; i + c <= words.size(); ++c) {
      if (!seen[words[i + c - 1]]) {
        seen[words[i + c - 1]] = true;
        ++types;
      }
      if (static_cast<double>(types) <= threshold * static_cast<double>(c)) {
        lengths.push_back(c);
        break;
      }
    }
  }
  return lengths;
}

double MeanOf(const std::vector<std::uint64_t>& lengths) {
  std::uint64_t sum = 0;
  for (const std::uint64_t l : lengths) sum += l;
  return static_cast<double>(sum) / static_cast<double>(lengths.size());
}

// MTLD-MA-Bid by direction is the mean of the forward walks' mean length and
// the backward walks'; pooled (the default) the mean of all their lengths.
// Texts whose directions differ most: a short one, a repetitive start.
TEST(TextSequence, MovingAverageBidByDirectionOrPooled) {
  std::vector<std::uint32_t> uneven = Text(300, 40, 5);
  for (std::uint32_t k = 0; k < 60; ++k) uneven[k] = k % 3;
  for (const std::vector<std::uint32_t>& words : {Text(120, 30, 1), Text(2000, 60, 7), uneven}) {
    // 0.75 is a binary fraction: the references' comparisons are exact.
    std::vector<std::uint32_t> backward(words.rbegin(), words.rend());
    const std::vector<std::uint64_t> f = WalkLengths(words, 0.75), b = WalkLengths(backward, 0.75);
    std::vector<std::uint64_t> all = f;
    all.insert(all.end(), b.begin(), b.end());
    for (const bool byDirection : {false, true}) {
      TMeasureOptions measures;
      measures.order = TOrderSet::Of(TOrderMeasure::kMtldMaBid);
      measures.mtldOptions.thresholdNumerator = 3;
      measures.mtldOptions.thresholdDenominator = 4;
      measures.mtldOptions.maByDirection = byDirection;
      TTextSequence sequence(measures);
      sequence.Add(words.data(), words.size());
      const double got = sequence.Take()[0];
      const double want = byDirection ? (MeanOf(f) + MeanOf(b)) / 2 : MeanOf(all);
      EXPECT_NEAR(got, want, 1e-13 * want) << words.size() << " tokens, by direction " << byDirection;
    }
  }
}

// MTLD-MA-Wrap over the text written out twice, by the definition: a walk
// from every token i over the tokens i, i + 1, ... of the text and then of
// its copy, 2n - i at most, its TTR against p / q in integers.
double DoubledWrapReference(const std::vector<std::uint32_t>& words, std::int64_t p, std::int64_t q, bool strict,
                            std::uint32_t minimum) {
  const std::size_t n = words.size();
  std::uint64_t sum = 0, count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<bool> seen(*std::max_element(words.begin(), words.end()) + 1, false);
    std::int64_t types = 0;
    for (std::size_t c = 1; i + c <= 2 * n; ++c) {
      const std::uint32_t word = words[(i + c - 1) % n];
      if (!seen[word]) {
        seen[word] = true;
        ++types;
      }
      const std::int64_t slack = p * static_cast<std::int64_t>(c) - q * types;
      if (c >= minimum && (strict ? slack > 0 : slack >= 0)) {
        sum += c;
        ++count;
        break;
      }
    }
  }
  return count == 0 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(sum) / static_cast<double>(count);
}

// Where a walk once round the circle never meets the threshold (texts whose
// TTR stays above it: short ones, word lists) the doubled text lets it go
// on; elsewhere the two agree.
TEST(TextSequence, MovingAverageWrapOverTheTextTwice) {
  std::vector<std::uint32_t> distinct(50);
  for (std::uint32_t k = 0; k < 50; ++k) distinct[k] = k;
  const std::vector<std::vector<std::uint32_t>> texts = {
      distinct, {0}, {0, 0}, {0, 1, 2, 0, 3, 4, 5, 6}, Text(120, 400, 1), Text(300, 250, 9), Text(2000, 60, 7)};
  struct {
    std::uint32_t p, q;
    bool strict;
    std::uint32_t minimum;
  } const kOptions[] = {{72, 100, false, 0}, {72, 100, true, 10}, {3, 4, false, 4294967295u}, {999999999, 1000000000, true, 3}};
  for (const std::vector<std::uint32_t>& words : texts) {
    for (const auto& o : kOptions) {
      const std::string what = std::to_string(words.size()) + " tokens, " + std::to_string(o.p) + "/" +
                               std::to_string(o.q) + (o.strict ? " strict" : "") + " minimum " +
                               std::to_string(o.minimum);
      TMeasureOptions measures;
      measures.order = TOrderSet::Of(TOrderMeasure::kMtldMaWrap);
      measures.mtldOptions = {o.p, o.q, o.strict, o.minimum, false};
      measures.mtldOptions.maWrapDoubled = true;
      TTextSequence sequence(measures);
      sequence.Add(words.data(), words.size());
      const double got = sequence.Take()[0], want = DoubledWrapReference(words, o.p, o.q, o.strict, o.minimum);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": N/A expected, got " << got;
      } else {
        EXPECT_EQ(got, want) << what;
      }
    }
  }
}

// vocd-D's samples come from its seed: the default one by default, another
// one giving another draw, the same one the same bits.
TEST(TextSequence, VocdSeedChoosesTheSamples) {
  const std::vector<std::uint32_t> words = Text(800, 120, 3);
  auto vocd = [&](std::uint64_t seed) {
    TMeasureOptions measures;
    measures.order = TOrderSet::Of(TOrderMeasure::kVocd);
    measures.vocdSeed = seed;
    TTextSequence sequence(measures);
    sequence.Add(words.data(), words.size());
    return sequence.Take()[0];
  };
  EXPECT_EQ(vocd(kVocdSeed), VocdD(words.data(), words.size()));
  EXPECT_EQ(vocd(7), vocd(7));
  EXPECT_NE(vocd(7), vocd(kVocdSeed));
  EXPECT_NEAR(vocd(7), vocd(kVocdSeed), 0.1 * vocd(kVocdSeed));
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
      measures.order = TOrderSet::Of(static_cast<TOrderMeasure>(m));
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
  measures.order = TOrderSet::Of(TOrderMeasure::kMtldMaBid) |
                   TOrderSet::Of(TOrderMeasure::kMtldMaWrap);
  TTextSequence sequence(measures);
  const std::uint32_t n = 2000000;
  for (std::uint32_t k = 0; k < n; ++k) sequence.Add(k == n / 2 ? 0 : k);  // one repeat
  const std::vector<double> values = sequence.Take();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_TRUE(std::isnan(values[0]));
  EXPECT_TRUE(std::isnan(values[1]));
}

// The moving averages' walks by their definition, one set of words a walk:
// from every token forward (and, for the wrapped one, on past the end, for
// at most the text's length), until the TTR meets the threshold.
TTextSequence::TMovingFactors WalkEveryToken(const std::vector<std::uint32_t>& words, const TMtldOptions& o) {
  TTextSequence::TMovingFactors out;
  const std::size_t n = words.size();
  auto walk = [&](bool backward, bool wrapped, TTextSequence::TFactorLengths& lengths) {
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<bool> seen(n + 1, false);
      std::uint64_t count = 0, distinct = 0;
      for (std::size_t j = 0; j < (wrapped ? n : n - i); ++j) {
        const std::size_t k = (i + j) % n;
        const std::uint32_t word = words[backward ? n - 1 - k : k];
        ++count;
        if (!seen[word]) {
          seen[word] = true;
          ++distinct;
        }
        const auto slack = static_cast<std::int64_t>(o.thresholdNumerator * count) -
                           static_cast<std::int64_t>(o.thresholdDenominator * distinct);
        if (count >= o.minimumFactor && (o.strict ? slack > 0 : slack >= 0)) {
          lengths.sum += count;
          ++lengths.count;
          break;
        }
      }
    }
  };
  walk(false, false, out.forward);
  walk(true, false, out.backward);
  walk(false, true, out.wrapped);
  return out;
}

std::vector<std::uint32_t> Repeated(std::uint32_t n) { return std::vector<std::uint32_t>(n, 0); }
std::vector<std::uint32_t> Distinct(std::uint32_t n) {
  std::vector<std::uint32_t> words(n);
  for (std::uint32_t k = 0; k < n; ++k) words[k] = k;
  return words;
}
// Repeats, then words that never come again: no walk begun in the second
// half can end, however much text is left.
std::vector<std::uint32_t> RepeatsThenDistinct(std::uint32_t n) {
  std::vector<std::uint32_t> words = Text(n / 2, 50, 7);
  for (std::uint32_t k = n / 2; k < n; ++k) words.push_back(k);
  return words;
}

// However extreme the threshold or the minimum factor, no walk is taken
// further than a factor could still end in: the walks cost their factors'
// lengths and a few tokens a walk that cannot end (where walking to the
// end would cost n^2 / 2), and count what walking to the end counts.
TEST(TextSequence, MovingAveragesWalkOnlyWhereAFactorCanEnd) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> (*text)(std::uint32_t);
    std::uint64_t p, q;
    bool strict;
    std::uint32_t minimumFactor;
    std::uint32_t large;  // the longer text's tokens
  } cases[] = {
      {"one word at 1e-9", Repeated, 1, 1000000000, false, 0, 80000},
      {"one word at 1e-9, strict", Repeated, 1, 1000000000, true, 0, 80000},
      {"one word at 0.999999999", Repeated, 999999999, 1000000000, false, 0, 80000},
      {"distinct words at 0.999999999", Distinct, 999999999, 1000000000, false, 0, 80000},
      {"distinct words at 1e-9", Distinct, 1, 1000000000, false, 0, 80000},
      // Long factors: from each token of the first half, each way, many
      // walks end only in the other half.
      {"repeats, then distinct words", RepeatsThenDistinct, 72, 100, false, 0, 4000},
      {"repeats, then distinct words at 0.999999999", RepeatsThenDistinct, 999999999, 1000000000, true, 0, 4000},
      {"one word, the largest minimum factor", Repeated, 72, 100, false, 4294967295u, 80000},
      {"repeats, minimum factor past the text", RepeatsThenDistinct, 72, 100, false, 100000, 80000},
  };
  for (const auto& c : cases) {
    TMeasureOptions measures;
    measures.mtldOptions = {c.p, c.q, c.strict, c.minimumFactor, false};
    for (const std::uint32_t n : {3000u, c.large}) {
      const std::vector<std::uint32_t> words = c.text(n);
      TTextSequence sequence(measures);
      sequence.Add(words.data(), words.size());
      const TTextSequence::TMovingFactors moving = sequence.MovingFactors(true);
      const std::string what = std::string(c.name) + ", " + std::to_string(n) + " tokens";
      // Two walks a token (forward, which the wrapped one goes on from,
      // and backward): each no longer than its factor when it ends, and a
      // few tokens when it cannot.
      const unsigned __int128 factors = moving.forward.sum + moving.backward.sum + moving.wrapped.sum;
      EXPECT_LE(moving.steps, factors + std::uint64_t{4} * n) << what;
      if (n > 3000) continue;
      const TTextSequence::TMovingFactors want = WalkEveryToken(words, measures.mtldOptions);
      EXPECT_TRUE(moving.forward.sum == want.forward.sum && moving.forward.count == want.forward.count) << what;
      EXPECT_TRUE(moving.backward.sum == want.backward.sum && moving.backward.count == want.backward.count) << what;
      EXPECT_TRUE(moving.wrapped.sum == want.wrapped.sum && moving.wrapped.count == want.wrapped.count) << what;
    }
  }
}

// A stop asked for while a text's measures are formed ends them at once.
TEST(TextSequence, AStopEndsTheWalks) {
  TMeasureOptions measures;
  measures.order = TOrderSet::First(kOrderMeasureCount);
  TTextSequence sequence(measures);
  TStopFlag stop{true};
  sequence.SetStop(&stop);
  const std::vector<std::uint32_t> words = Text(200000, 5000, 3);
  sequence.Add(words.data(), words.size());
  EXPECT_THROW(sequence.Take(), TError);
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
