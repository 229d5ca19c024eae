// The counts of one input file's own words, over the whole file (not the
// window), for the measures of each text: with measures chosen, the
// window's thread adds every word number of the first pass, and at the
// file's end the file's N, V, V1, V2, S2, HD-D and c·log2 c sums are
// formed from them and the counts start afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/Measures.h"

namespace lexaret {

// A whole text's counts, as the measures take them; `tokens` is its N.
struct TTextSums {
  std::uint64_t tokens = 0;
  TWindowCounts counts;
};

class TTextCounts {
 public:
  void Add(std::uint32_t number) {
    if (number >= counts_.size()) counts_.resize(number + std::size_t{1} + counts_.size() / 2, 0);
    if (counts_[number]++ == 0) words_.push_back(number);
    ++tokens_;
  }
  // The sums of the words added since the last call (the HD-D sum, for a
  // sample of `hddSample`, only when `hdd`), then back to none.
  TTextSums Take(bool hdd, std::uint32_t hddSample);

 private:
  std::vector<std::uint32_t> counts_;  // by word number; 0 for words not in the text
  std::vector<std::uint32_t> words_;   // the text's distinct words, to reset and sum them
  std::uint64_t tokens_ = 0;
};

// The chosen measures of a whole text (NaN where undefined or where N does
// not fit the measures' 32 bits).
std::vector<double> TextValues(const TTextSums& sums, TMeasureSet measures, std::uint32_t hddSample);

}  // namespace lexaret
