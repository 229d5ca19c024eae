// The window counts a full window in blocks, its figures in registers, its
// bins its own and its records (with measures, every window's counts)
// handed over after each block. It must give the bits of counting token by
// token: every record with all it carries, every file's sums and measure
// means and the three distributions, whatever the lag, the output every,
// the measures, the pieces the numbers come in, and texts counted alone in
// between.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "stats/Window.h"

namespace lexaret {
namespace {

std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct TKept {
  std::uint64_t token, types, hapax, entropyBits;
  // With measures.
  std::uint64_t dislegomena = 0, squares = 0;
  unsigned __int128 hdd = 0, countLogs = 0;
  bool evennessKnown = false;
  std::uint64_t evennessBits = 0;
  bool operator==(const TKept&) const = default;
};

struct TKeepingSink final : TWindowSink {
  void Window(const TWindowRecord& record) override {
    TKept k{record.token, record.types, record.hapax, BitsOf(record.entropy)};
    if (const TWindowCounts* c = record.counts) {
      k.dislegomena = c->dislegomena;
      k.squares = c->squares;
      k.hdd = c->hdd;
      k.countLogs = c->countLogs;
      k.evennessKnown = c->evennessKnown;
      k.evennessBits = c->evennessKnown ? BitsOf(c->evenness) : 0;
    }
    kept.push_back(k);
  }
  void Flush() override {}
  void Restart() override { kept.clear(); }
  std::vector<TKept> kept;
};

struct TEverything {
  std::vector<TKept> records;
  std::vector<TFileTotals> files;
  std::vector<std::vector<std::uint64_t>> means;  // each file's, as bits
  std::vector<double> values[3];
  std::vector<std::uint64_t> counts[3];
};

// Counts `numbers` in pieces of random sizes; a file ends every
// `fileLength` tokens, and the window is emptied (a text counted alone)
// after the second file.
TEverything CountAll(const std::vector<std::uint32_t>& numbers, std::uint32_t lag, std::uint32_t every,
                     TMeasureSet measures, std::size_t fileLength, bool tokenByToken) {
  TKeepingSink sink;
  TWindow window(sink, lag, every, measures);
  if (tokenByToken) window.CountTokenByToken();
  TEverything all;
  std::mt19937 pieces(7);
  std::size_t k = 0;
  while (k < numbers.size()) {
    const std::size_t fileEnd = std::min(numbers.size(), (k / fileLength + 1) * fileLength);
    const std::size_t n = std::min<std::size_t>(fileEnd - k, 1 + pieces() % 1500);
    window.Count(numbers.data() + k, n);
    k += n;
    if (k == fileEnd) {
      all.files.push_back(window.TakeFileTotals());
      std::vector<std::uint64_t> bits;
      for (const double mean : window.TakeMeasureMeans()) bits.push_back(BitsOf(mean));
      all.means.push_back(bits);
      if (all.files.size() == 2) window.EmptyWindow();
      // The second pass's way: no more means.
      if (all.files.size() == 3) window.EndMeasureMeans();
    }
  }
  window.TypesDistribution().Bins(all.values[0], all.counts[0]);
  window.HapaxDistribution().Bins(all.values[1], all.counts[1]);
  window.EntropyDistribution().Bins(all.values[2], all.counts[2]);
  all.records = std::move(sink.kept);
  return all;
}

void ExpectSame(const TEverything& a, const TEverything& b) {
  ASSERT_EQ(a.records.size(), b.records.size());
  for (std::size_t k = 0; k < a.records.size(); ++k) ASSERT_EQ(a.records[k], b.records[k]) << "record " << k;
  ASSERT_EQ(a.files.size(), b.files.size());
  for (std::size_t k = 0; k < a.files.size(); ++k) {
    EXPECT_EQ(a.files[k].tokens, b.files[k].tokens);
    EXPECT_EQ(a.files[k].windows, b.files[k].windows);
    EXPECT_EQ(a.files[k].types, b.files[k].types);
    EXPECT_EQ(a.files[k].hapax, b.files[k].hapax);
    EXPECT_EQ(std::memcmp(&a.files[k].entropy, &b.files[k].entropy, sizeof(double)), 0) << "file " << k;
    EXPECT_EQ(a.means[k], b.means[k]) << "file " << k;
  }
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(a.values[d], b.values[d]) << "distribution " << d;
    EXPECT_EQ(a.counts[d], b.counts[d]) << "distribution " << d;
  }
}

std::vector<std::uint32_t> DenseNumbers(std::size_t count, std::uint32_t vocabulary, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> numbers;
  std::uint32_t words = 0;
  for (std::size_t k = 0; k < count; ++k) {
    std::uint32_t n;
    if (words == 0 || (words < vocabulary && random() % 5 == 0)) {
      n = words++;
    } else if (random() % 3 == 0) {
      n = static_cast<std::uint32_t>(random() % std::min<std::uint32_t>(words, 4));  // frequent words
    } else {
      n = static_cast<std::uint32_t>(random() % words);
    }
    numbers.push_back(n);
  }
  return numbers;
}

TEST(WindowRoads, BlocksGiveTheBitsOfTokenByToken) {
  struct TCase {
    std::uint32_t lag, every, vocabulary;
    std::size_t tokens, fileLength;
  } cases[] = {
      {1, 1, 3, 3000, 1000},        // one token a window: every count 1
      {2, 1, 2, 3000, 999},
      {5, 3, 20, 5000, 1234},
      {100, 1, 400, 20000, 6000},   // windows across the files' ends
      {100, 1000, 5000, 30000, 30000},
      {3000, 7, 200, 20000, 5000},  // a lag longer than some pieces
      {64, 1, 1, 4000, 4000},       // one word: entropy 0 with its residues
  };
  for (const TMeasureSet measures : {TMeasureSet{}, TMeasureSet::Of(TMeasure::kTtr), kAllMeasures}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "lag " << c.lag << " every " << c.every << " measures " << measures.Bits());
      const std::vector<std::uint32_t> numbers = DenseNumbers(c.tokens, c.vocabulary, c.lag);
      ExpectSame(CountAll(numbers, c.lag, c.every, measures, c.fileLength, false),
                 CountAll(numbers, c.lag, c.every, measures, c.fileLength, true));
    }
  }
}

TEST(WindowRoads, ANumberOutOfOrderIsRefusedOnEitherRoad) {
  for (const TMeasureSet measures : {TMeasureSet{}, TMeasureSet::Of(TMeasure::kTtr)}) {
    TKeepingSink sink;
    TWindow window(sink, 4, 1, measures);
    const std::vector<std::uint32_t> numbers = DenseNumbers(100, 10, 1);
    window.Count(numbers.data(), numbers.size());
    const std::uint32_t skipped[] = {0, 1, 4000000000u};
    EXPECT_THROW(window.Count(skipped, 3), std::logic_error);
    // What came before the bad number was counted; the window goes on.
    const std::uint32_t next[] = {2, 3};
    EXPECT_NO_THROW(window.Count(next, 2));
    EXPECT_EQ(window.TakeFileTotals().tokens, 104u);
  }
}

}  // namespace
}  // namespace lexaret
