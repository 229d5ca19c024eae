// TIntervals: a histogram of real values over bins of width 1 / granularity.
// Bin k holds the values whose product with the granularity rounds (ties to
// even) to k; negative bins are kept on a side of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FunctionRef.h"

namespace lexaret {

// `value` rounded to the nearest integer, ties to even.
inline double RoundTiesToEven(double value) {
  // Adding and taking away 1.5 * 2^52 leaves no fraction bits, and the
  // addition rounds to nearest even; values this large are whole already.
  // Without -ffast-math the compiler may not fold this away.
  constexpr double kShift = 6755399441055744.0;
  if (!(value < 4503599627370496.0 && value > -4503599627370496.0)) return value;
  return (value + kShift) - kShift;
}

class TIntervals {
 public:
  explicit TIntervals(std::uint32_t Granularity) : aGranularity(Granularity) {}

  // Adds `Kolik` to the bin of `Co`. Runs once per full window.
  void PridejKDistribuci(double Co, std::uint64_t Kolik) {
    // The usual case inline: a non-negative bin that exists already.
    const double rounded = RoundTiesToEven(Co * aGranularity);
    if (rounded >= 0 && rounded < static_cast<double>(NovaDistribuce.size())) {
      NovaDistribuce[static_cast<std::size_t>(rounded)] += Kolik;
    } else {
      AddToNewBin(rounded, Kolik);
    }
  }
  // PridejKDistribuci(value, 1) for a whole value and granularity 1, without
  // the rounding that cannot change a whole number.
  void AddWhole(std::uint64_t value) {
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (k >= 0 && aGranularity == 1 && static_cast<std::size_t>(k) < NovaDistribuce.size()) {
      ++NovaDistribuce[static_cast<std::size_t>(k)];
    } else {
      PridejKDistribuci(static_cast<double>(value), 1);
    }
  }
  // Adds `count` to bin `bin` (0 or above), as PridejKDistribuci does for a
  // value of that bin.
  void AddToBin(std::size_t bin, std::uint64_t count) {
    if (bin >= NovaDistribuce.size()) NovaDistribuce.resize(bin + 1, 0);
    NovaDistribuce[bin] += count;
  }
  void Clear();
  // Appends two lines: the bin values and the bin counts, from the most
  // negative bin up, each field followed by a TAB.
  void GetOutput(std::vector<std::string>& OutputList, std::string_view decimalSeparator) const;
  // The same two lines, without their line ends, handed out in pieces of
  // some kilobytes that end after a TAB: a histogram of millions of bins is
  // never held as text whole.
  using TTextOut = TFunctionRef<void(std::string_view text)>;
  void WriteValues(TTextOut out, std::string_view decimalSeparator) const;
  void WriteCounts(TTextOut out) const;
  // The same bins as numbers: each bin's value and count.
  void Bins(std::vector<double>& values, std::vector<std::uint64_t>& counts) const;

 private:
  void AddToNewBin(double rounded, std::uint64_t Kolik);

  std::uint32_t aGranularity;
  // Element i counts bin i; as long as the highest bin hit, plus one.
  std::vector<std::uint64_t> NovaDistribuce;
  // Element i counts bin -(i + 1).
  std::vector<std::uint64_t> NovaDistribuceZaporna;
};


}  // namespace lexaret
