// The moving window of a run, on the thread that counts: the word numbers
// of the last LagLength tokens, how often each word is in them, the
// window's number of types, number of hapax legomena and entropy (brought
// up to date after every token without recounting), the three
// distributions, the series lines and each input file's sums. It knows
// nothing of words or files: word numbers come in (Count), text goes out.
//
// One owner: the thread that runs Count. Every other call is made only
// while no Count runs (the pipe orders them, see NumberPipe.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FunctionRef.h"
#include "platform/Locale.h"
#include "stats/CountTerms.h"
#include "stats/MeasureTrack.h"
#include "stats/Resample.h"
#include "stats/SeriesWriter.h"

namespace lexaret {

inline constexpr char16_t kSeriesSuffix[] = u"-Series.txt";
inline constexpr char16_t kDistributionSuffix[] = u"Distribution.txt";

// The measures of one window (Actual) or their sums over a file's windows
// (Total). All counts are 64-bit: the sums over a file of ten million tokens
// at a lag of some thousands pass 2^32.
struct TPositionResults {
  std::uint64_t NumberOfTokens = 0;
  std::uint64_t NumberOfTypes = 0;
  std::uint64_t NumberofHapax = 0;
  double Entropy = 0;
};

// Takes text in pieces as it is produced; a piece ends at a field or a line.
using TTextOut = TFunctionRef<void(std::string_view text)>;

class TWindow {
 public:
  // Creates the series file `seriesName` with its header line (throws
  // TError::CannotCreate when it cannot be).
  // With measures chosen, it also keeps what they need and creates their
  // file `measuresName`.
  TWindow(std::u16string_view seriesName, std::uint32_t LagLength, std::uint32_t OutputEvery, TLocaleRef locale,
          TMeasureSet measures = 0, std::u16string_view measuresName = {});
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Counts word numbers in order. Numbers come densely: a word's first
  // coming is the next number not seen before. Throws the statistics'
  // division errors (lag 0) and the series file's write error.
  void Count(const std::uint32_t* numbers, std::size_t count) {
    if (measures_) {
      for (std::size_t k = 0; k < count; ++k) CountNumber<true>(numbers[k]);
    } else {
      for (std::size_t k = 0; k < count; ++k) CountNumber<false>(numbers[k]);
    }
  }

  // The averages text of the tokens since the last call (UTF-8, TABs between
  // the token count and the three averages, or three "N/A" when they are
  // fewer than the lag), then resets those sums.
  std::string ExportAveragesAndResetThem();
  // The measures' means since the last call (see TMeasureTrack), then
  // resets them; empty when no measure is chosen.
  std::string ExportMeasureMeansAndResetThem();
  std::string MeasureMeansHeader() const { return measures_ ? measures_->MeansHeader() : std::string(); }
  // No more measure means will be asked for (the second pass): they are no
  // longer summed.
  void EndMeasureMeans() {
    if (measures_) measures_->SetMeansWanted(false);
  }
  // Every series (and measures) line written so far in the system's hands;
  // throws the file's write error.
  void FlushSeries();
  // The series file's size so far; any thread may ask.
  std::uint64_t SeriesBytes() const { return Series->BytesOut(); }
  std::uint64_t MeasuresBytes() const { return measures_ ? measures_->Bytes() : 0; }
  // The nine lines of the distribution file, each ending in CR LF, in
  // pieces (UTF-8; the caller encodes).
  void WriteDistribution(TTextOut out) const;
  // Back to the state right after construction, with a new series file;
  // when that cannot be created, TError::CannotCreate and nothing changed.
  void Clear();

  // The entropy terms kept in a table; a larger count gets its term
  // computed each time (one word repeated 10^8 times would fill 800 MB).
  static constexpr std::uint32_t kTabledTerms = std::uint32_t{1} << 20;

 private:
  template <bool kMeasures>
  void CountNumber(std::uint32_t number);
  // -c/L * log2(c/L); it depends on c and the lag only.
  double EntropyTerm(std::uint32_t c) {
    return c < entropyTerms_.size() ? entropyTerms_[c] : UntabledEntropyTerm(c);
  }
  double UntabledEntropyTerm(std::uint32_t c);
  double ComputeEntropyTerm(std::uint32_t c) const;
  void WriteSeriesHeader();
  void WriteSeriesLine();

  // The window: word numbers of the last LagLength tokens, oldest at head_;
  // it grows with the tokens seen, so a huge lag costs nothing up front.
  // counts_[n]: how often word n is in the window.
  std::vector<std::uint32_t> ExaminedText;
  std::size_t head_ = 0;
  std::vector<std::uint32_t> counts_;
  TPositionResults Actual;
  TPositionResults Total;
  std::uint64_t NumberOfWindowsInText = 0;
  std::uint32_t TokensCounter = 0;  // full windows since the last series line
  std::unique_ptr<TSeriesWriter> Series;
  TIntervals NumberOfTypes{1};
  TIntervals NumberofHapax{1};
  TIntervals Entropy{100};
  std::uint32_t LagLength;
  std::uint32_t OutputEvery;
  TLocaleRef locale_;
  // EntropyTerm(c) for c below the size, filled as counts first reach c.
  std::vector<double> entropyTerms_;
  // The last terms computed past the table: a count that climbs past it
  // asks for c and c - 1 at each token, so each term is computed once.
  struct TRecentTerm {
    std::uint32_t count = 0;
    double term = 0;
  };
  TRecentTerm recentTerms_[2];

  // Only with measures chosen: the measures, and what they need beyond the
  // three figures, brought up to date token by token.
  std::unique_ptr<TMeasureTrack> measures_;
  std::uint64_t dislegomena_ = 0;  // V2
  std::uint64_t squares_ = 0;      // S2
  unsigned __int128 hdd_ = 0;
  bool keepHdd_ = false;
  TCountTerms hddTerms_;
  unsigned __int128 countLogs_ = 0;  // for evenness
  bool keepCountLogs_ = false;
  TCountTerms countLogTerms_;
};

}  // namespace lexaret
