// The chosen measures' means over each input file's full windows, summed
// exactly on the window's thread: how many windows had each V (measures of
// V alone), the integer sums of S2 - N (Yule's K, Simpson's D) and of the
// HD-D sums, and an exact accumulator of every other measure's values.
// The window owns it only when measures are chosen.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/ExactSum.h"
#include "stats/Measures.h"
#include "stats/PairCounts.h"

namespace lexaret {

class TMeasureMeans {
 public:
  TMeasureMeans(std::uint32_t lag, TMeasureSet measures, std::uint32_t hddSample = kHddSample);

  // A full window lying wholly inside the current file.
  void Add(const TWindowCounts& window);
  // Whether means are still to be taken: the second pass's never are, so
  // its windows need not be summed.
  bool Wanted() const { return wanted_; }
  void SetWanted(bool wanted) { wanted_ = wanted; }
  // The chosen measures' means (in the table's order) over the windows
  // added since the last call, NaN where no window counts; then resets.
  std::vector<double> TakeMeans();
  const std::vector<TMeasure>& Chosen() const { return chosen_; }
  // Back to the start: no window added, means wanted.
  void Clear();

 private:
  // Makes windowsWithTypes_ take `types` in.
  void WidenTypesTable(std::uint64_t types);

  TMeasureValues values_;
  std::vector<TMeasure> chosen_;
  std::uint32_t lag_, hddSample_;
  bool wanted_ = true;
  // Measures of V alone: how many windows had each V (from typesBase_ on),
  // evaluated at the file's end.
  std::vector<std::uint64_t> windowsWithTypes_;
  std::uint64_t typesBase_ = 0;
  // Yule's K and Simpson's D: the sum of S2 - N, exact.
  unsigned __int128 squaresSum_ = 0;
  // HD-D: the sum of the windows' sums, 192 bits.
  unsigned __int128 hddLow_ = 0;
  std::uint64_t hddHigh_ = 0;
  std::uint64_t windows_ = 0;
  // The others: the exact sum of their values and the windows where defined.
  struct TSum {
    TMeasure measure;
    TExactSum sum;
    std::uint64_t windows = 0;
  };
  std::vector<TSum> sums_;
  // The measures of V and V1 or V2: windows by (V, V1) and (V, V2), each
  // kept only when a chosen measure needs it.
  TPairCounts withHapax_, withDislegomena_;
  bool keepHapax_ = false, keepDislegomena_ = false;
  // Herdan's Vm and the SD of type counts, functions of V and S2: windows by
  // (V, S2), each pair evaluated once at the file's end.
  TPairCounts withSquares_;
  bool keepSquares_ = false;
  // Which pairs a measure's windows are counted by; nullptr: each window's
  // value is summed.
  const TPairCounts* PairsOf(TMeasure measure) const;
};

}  // namespace lexaret
