// TIntervals: a histogram of real values over bins of width 1 / granularity.
// Bin k holds the values whose product with the granularity rounds (ties to
// even) to k; negative bins are kept on a side of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexaret {

class TIntervals {
 public:
  explicit TIntervals(std::uint32_t Granularity) : aGranularity(Granularity) {}

  // Adds `Kolik` to the bin of `Co`. Runs once per full window.
  void PridejKDistribuci(double Co, std::uint64_t Kolik);
  void Clear();
  // Appends two lines: the bin values and the bin counts, from the most
  // negative bin up, each field followed by a TAB.
  void GetOutput(std::vector<std::string>& OutputList) const;

 private:
  std::uint32_t aGranularity;
  // Element i counts bin i; as long as the highest bin hit, plus one.
  std::vector<std::uint64_t> NovaDistribuce;
  // Element i counts bin -(i + 1).
  std::vector<std::uint64_t> NovaDistribuceZaporna;
};

// `value` rounded to the nearest integer, ties to even.
double RoundTiesToEven(double value);

}  // namespace lexaret
