// A window told that no distribution will be asked for stops counting them
// and leaves everything else as it was: the records, the texts' sums.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "run/ArraysSink.h"
#include "stats/Window.h"

namespace lexaret {
namespace {

struct TBins {
  std::vector<double> values;
  std::vector<std::uint64_t> counts;
  bool operator==(const TBins&) const = default;
};

TBins BinsOf(const TIntervals& intervals) {
  TBins bins;
  intervals.Bins(bins.values, bins.counts);
  return bins;
}

// The same values, NaN where the other has NaN.
template <class TColumnA, class TColumnB>
void ExpectSameValues(const TColumnA& a, const TColumnB& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i] || (a[i] != a[i] && b[i] != b[i])) << i;
}

TEST(WindowDistributions, EndedTheyStayAndNothingElseChanges) {
  std::mt19937 random(20261218);
  std::vector<std::uint32_t> numbers;
  std::uint32_t words = 0;
  for (int k = 0; k < 5000; ++k) {
    // A new word now and then, else one seen before.
    const std::uint32_t n = words == 0 || random() % 4 == 0 ? words++ : static_cast<std::uint32_t>(random() % words);
    numbers.push_back(n);
  }
  const std::size_t half = numbers.size() / 2;
  for (const TMeasureSet measures : {TMeasureSet{}, kAllMeasures}) {
    TArraysSink wholeSink(7, measures), endedSink(7, measures), halfSink(7, measures);
    TWindow whole(wholeSink, 7, 3, measures), ended(endedSink, 7, 3, measures), halfWindow(halfSink, 7, 3, measures);
    whole.Count(numbers.data(), numbers.size());
    ended.Count(numbers.data(), half);
    ended.EndDistributions();
    ended.Count(numbers.data() + half, numbers.size() - half);
    halfWindow.Count(numbers.data(), half);

    EXPECT_EQ(endedSink.tokens, wholeSink.tokens);
    EXPECT_EQ(endedSink.types, wholeSink.types);
    EXPECT_EQ(endedSink.hapax, wholeSink.hapax);
    EXPECT_EQ(endedSink.entropy, wholeSink.entropy);
    for (std::size_t k = 0; k < wholeSink.Chosen().size(); ++k) ExpectSameValues(endedSink.Values(k), wholeSink.Values(k));
    const TFileTotals a = ended.TakeFileTotals(), b = whole.TakeFileTotals();
    EXPECT_EQ(a.windows, b.windows);
    EXPECT_EQ(a.types, b.types);
    EXPECT_EQ(a.hapax, b.hapax);
    EXPECT_EQ(a.entropy, b.entropy);
    ExpectSameValues(ended.TakeMeasureMeans(), whole.TakeMeasureMeans());

    // The distributions as they were when they were ended.
    EXPECT_EQ(BinsOf(ended.TypesDistribution()), BinsOf(halfWindow.TypesDistribution()));
    EXPECT_EQ(BinsOf(ended.HapaxDistribution()), BinsOf(halfWindow.HapaxDistribution()));
    EXPECT_EQ(BinsOf(ended.EntropyDistribution()), BinsOf(halfWindow.EntropyDistribution()));
    EXPECT_NE(BinsOf(ended.EntropyDistribution()), BinsOf(whole.EntropyDistribution()));
  }
}

}  // namespace
}  // namespace lexaret
