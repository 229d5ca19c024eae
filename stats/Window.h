// The moving window of a run, on the thread that counts: the word numbers
// of the last LagLength tokens, how often each word is in them, the
// window's number of types, number of hapax legomena and entropy (brought
// up to date after every token without recounting), the three
// distributions, each input file's sums and, with measures, their means
// along each file. It knows nothing of words, files or text: word numbers
// come in (Count), and records go out to a sink, one for every
// OutputEvery-th full window. A text's values over the whole text are not
// its work (stats/TextMeasures.h; both are fed by stats/CountingStage.h).
//
// One owner: the thread that runs Count. Every other call is made only
// while no Count runs (the pipe orders them, see run/NumberPipe.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stats/CountTerms.h"
#include "stats/MeasureMeans.h"
#include "stats/Resample.h"
#include "stats/TextSequence.h"
#include "stats/WindowSink.h"

namespace lexaret {

// The measures of one window (Actual) or their sums over a file's windows
// (Total). All counts are 64-bit: the sums over a file of ten million tokens
// at a lag of some thousands pass 2^32.
struct TPositionResults {
  std::uint64_t NumberOfTokens = 0;
  std::uint64_t NumberOfTypes = 0;
  std::uint64_t NumberofHapax = 0;
  double Entropy = 0;
};

// A file's sums, for its averages: the tokens it delivered, and over the
// full windows lying wholly inside it their number and the sums of their
// types, hapax legomena and entropies.
struct TFileTotals {
  std::uint64_t tokens = 0;
  std::uint64_t windows = 0;
  std::uint64_t types = 0;
  std::uint64_t hapax = 0;
  double entropy = 0;
};

// A real division that fails, as the statistics require, on a zero divisor:
// TError::DivisionByZero, or TError::InvalidOperation for 0 / 0.
double StatisticsDivide(double dividend, double divisor);

class TWindow {
 public:
  // Records go to `sink`, which must outlive the window. With measures
  // chosen, the window also keeps what they need (in every record) and
  // their per-file means; `options` gives HD-D's sample.
  TWindow(TWindowSink& sink, std::uint32_t LagLength, std::uint32_t OutputEvery, TMeasureSet measures = {},
          const TMeasureOptions& options = {});
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Counts word numbers in order. Numbers come densely: a word's first
  // coming is the next number not seen before. Throws the statistics'
  // division errors (lag 0) and what the sink throws.
  void Count(const std::uint32_t* numbers, std::size_t count) {
    // Token by token until the window is full, then whole blocks.
    std::size_t k = 0;
    while (k < count && !fullRoad_) {
      const std::uint32_t number = numbers[k++];
      if (means_) {
        distributions_ ? CountNumber<true, true>(number) : CountNumber<true, false>(number);
      } else {
        distributions_ ? CountNumber<false, true>(number) : CountNumber<false, false>(number);
      }
      if (ExaminedText.size() == LagLength && !fullRoadRefused_) fullRoad_ = PrepareFullRoad();
    }
    while (k < count) {
      const std::size_t n = std::min(count - k, kRecords);
      if (means_) {
        distributions_ ? CountFull<true, true>(numbers + k, n) : CountFull<true, false>(numbers + k, n);
        HandOverWindows(n);
      } else {
        distributions_ ? CountFull<false, true>(numbers + k, n) : CountFull<false, false>(numbers + k, n);
        HandOverRecords();
      }
      k += n;
    }
  }

  // The sums of the tokens since the last call, then resets them.
  TFileTotals TakeFileTotals();
  // The chosen measures' means since the last call (see TMeasureMeans),
  // then resets them; empty when no measure is chosen.
  std::vector<double> TakeMeasureMeans() { return means_ ? means_->TakeMeans() : std::vector<double>(); }
  // An empty window, as at a run's start, for a text counted alone; the
  // token count, the tables, the distributions and the sink stay.
  void EmptyWindow();
  // No more measure means will be asked for (the second pass): they are no
  // longer summed.
  void EndMeasureMeans() {
    if (means_) means_->SetWanted(false);
  }
  // No distribution will be asked for (a caller that wants the windows
  // alone): from now on they are not counted, and stay as they are.
  void EndDistributions() {
    FoldBins();
    distributions_ = false;
  }
  // The three distributions: the number of types, of hapax legomena, and
  // the entropy.
  const TIntervals& TypesDistribution() {
    FoldBins();
    return NumberOfTypes;
  }
  const TIntervals& HapaxDistribution() {
    FoldBins();
    return NumberofHapax;
  }
  const TIntervals& EntropyDistribution() {
    FoldBins();
    return Entropy;
  }
  std::uint32_t Lag() const { return LagLength; }
  // Every token counted on its own, never in blocks: the road the blocks
  // must agree with to the bit, for tests.
  void CountTokenByToken() { fullRoadRefused_ = true; }
  // Back to the state right after construction, the sink restarted; when
  // that fails, its error and nothing changed.
  void Clear();

  // The entropy terms kept in a table; a larger count gets its term
  // computed each time (one word repeated 10^8 times would fill 800 MB).
  static constexpr std::uint32_t kTabledTerms = std::uint32_t{1} << 20;

 private:
  template <bool kMeasures, bool kDistributions>
  void CountNumber(std::uint32_t number);
  // The same for a full window, `count` <= kRecords numbers at a time,
  // with nothing called: the figures stay in registers from token to token
  // (a call would have the compiler keep the entropy in memory), the
  // distributions go to bins of the window's own, and the records to a
  // buffer handed over after the block; with measures, every window's
  // counts to a buffer that HandOverWindows then gives the means and the
  // sink, window by window in order, as CountNumber does.
  template <bool kMeasures, bool kDistributions>
  void CountFull(const std::uint32_t* numbers, std::size_t count);
  void HandOverWindows(std::size_t count);
  // The full road once the window is full: every entropy term a count in
  // the window can reach tabled, the bins made (false when the lag is too
  // large for that: the token-by-token road stays).
  bool PrepareFullRoad();
  void HandOverRecords();
  // The window's own bins added into the distributions, and emptied.
  void FoldBins();
  [[noreturn]] static void NumberOutOfOrder();
  // -c/L * log2(c/L); it depends on c and the lag only.
  double EntropyTerm(std::uint32_t c) {
    return c < entropyTerms_.size() ? entropyTerms_[c] : UntabledEntropyTerm(c);
  }
  double UntabledEntropyTerm(std::uint32_t c);
  double ComputeEntropyTerm(std::uint32_t c) const;
  // The current window's record to the sink: out of line, so that the
  // counting path keeps its registers. The values come in registers: read
  // back from the window's fields, just stored one by one, they would be
  // read in larger pieces than were stored and wait for the stores to land.
  [[gnu::noinline]] void Report(std::uint64_t token, std::uint64_t types, std::uint64_t hapax, double entropy,
                                const TWindowCounts* counts);

  // The window: word numbers of the last LagLength tokens, oldest at head_;
  // it grows with the tokens seen, so a huge lag costs nothing up front.
  // counts_[n]: how often word n is in the window, for n below words_ (the
  // words seen so far); counts_ may be longer, its rest zero.
  std::vector<std::uint32_t> ExaminedText;
  std::size_t head_ = 0;
  std::vector<std::uint32_t> counts_;
  std::uint32_t words_ = 0;

  // The full road's: records waiting for the sink, and bins by value of
  // the types and hapax legomena (at most the lag) and of the entropy (its
  // bins from 0 up, one more for any other value, whose entropies wait in
  // entropyElsewhere_).
  static constexpr std::size_t kRecords = 512;
  static constexpr std::size_t kEntropyBins = 4096;
  bool fullRoad_ = false;
  bool fullRoadRefused_ = false;
  std::vector<TWindowRecord> records_;
  std::size_t recordCount_ = 0;
  std::vector<std::uint64_t> typesBins_, hapaxBins_, entropyBins_;
  std::vector<double> entropyElsewhere_;
  std::size_t elsewhereCount_ = 0;
  // With measures: each window of the block, and what it is owed.
  struct TBlockWindow {
    TWindowCounts counts;
    std::uint64_t token;
    bool line;   // a record for the sink
    bool means;  // counted toward the file's means
  };
  std::vector<TBlockWindow> windows_;
  // The HD-D and evenness terms, tabled to the lag + 1 for the full road.
  const unsigned __int128* hddTable_ = nullptr;
  const unsigned __int128* countLogTable_ = nullptr;
  TPositionResults Actual;
  TPositionResults Total;
  std::uint64_t NumberOfWindowsInText = 0;
  std::uint32_t TokensCounter = 0;  // full windows since the last series line
  TWindowSink& sink_;
  TWindowColumns* const columns_;  // the sink's, when it has them
  TIntervals NumberOfTypes{1};
  TIntervals NumberofHapax{1};
  TIntervals Entropy{100};
  bool distributions_ = true;
  std::uint32_t LagLength;
  std::uint32_t OutputEvery;
  // EntropyTerm(c) for c below the size, filled as counts first reach c.
  std::vector<double> entropyTerms_;
  // The last terms computed past the table: a count that climbs past it
  // asks for c and c - 1 at each token, so each term is computed once.
  struct TRecentTerm {
    std::uint32_t count = 0;
    double term = 0;
  };
  TRecentTerm recentTerms_[2];

  // Only with measures chosen: their means, and what they need beyond the
  // three figures, brought up to date token by token.
  std::unique_ptr<TMeasureMeans> means_;
  std::uint64_t dislegomena_ = 0;  // V2
  std::uint64_t squares_ = 0;      // S2
  unsigned __int128 hdd_ = 0;
  bool keepHdd_ = false;
  TCountTerms hddTerms_;
  unsigned __int128 countLogs_ = 0;  // for evenness
  bool keepCountLogs_ = false;
  std::unique_ptr<TMeasureValues> evenness_;  // with evenness chosen
  TCountTerms countLogTerms_;
  std::uint32_t hddSample_;
};

}  // namespace lexaret
