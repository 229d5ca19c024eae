// The measures of a whole text that depend on the order of its tokens:
// MTLD (McCarthy & Jarvis 2010) and MSTTR (the mean TTR of consecutive
// segments). The run hands in each word number of a file's first reading;
// at the file's end the values are formed and the sequence starts afresh.
// It keeps the file's word numbers (4 bytes a token) while the file is read:
// MTLD reads them backwards too.
#pragma once

#include <cstdint>
#include <vector>

namespace lexaret {

struct TMtldOptions {
  // The TTR at which a factor ends, as a decimal fraction: 72/100 by
  // default, as the paper has it.
  std::uint64_t thresholdNumerator = 72, thresholdDenominator = 100;
  // A factor ends when the TTR falls below the threshold, not at it.
  bool strict = false;
  // The tokens a factor has at least before it may end (0: no minimum).
  std::uint32_t minimumFactor = 0;
  // The text's tokens over the mean of the two directions' factor counts,
  // instead of the mean of the two directions' values.
  bool tokensOverFactors = false;
};

struct TSequenceMeasures {
  bool mtld = false;
  TMtldOptions mtldOptions;
  bool msttr = false;
  std::uint32_t segment = 0;  // MSTTR's segment, in tokens; 0: the run's lag
};

// "0.72" as 72/100: a decimal fraction strictly between 0 and 1 with at most
// nine decimals. False for anything else.
bool ParseThreshold(const char* text, TMtldOptions& options);

class TTextSequence {
 public:
  explicit TTextSequence(const TSequenceMeasures& measures) : measures_(measures) {}
  void Add(std::uint32_t number) { numbers_.push_back(number); }
  void Add(const std::uint32_t* numbers, std::size_t count) { numbers_.insert(numbers_.end(), numbers, numbers + count); }
  // MTLD and then MSTTR, those chosen, NaN where undefined (a text whose
  // factors come to nothing; a text shorter than a segment); then resets.
  std::vector<double> Take();

  // One direction's MTLD over `numbers` (forward, or backward): the number
  // of factors, as the fraction factors = top / bottom, for tests and the
  // combinations.
  struct TFactors {
    unsigned __int128 top = 0, bottom = 1;
  };
  TFactors Factors(bool backward);

 private:
  TSequenceMeasures measures_;
  std::vector<std::uint32_t> numbers_;
  // Which factor or segment last saw each word: a word is new in the
  // current one when its mark is not the current one's.
  std::vector<std::uint64_t> seen_;
  std::uint64_t mark_ = 0;
};

}  // namespace lexaret
