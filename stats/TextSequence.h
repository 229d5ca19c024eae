// The measures of a whole text that depend on the order of its tokens:
// MTLD (McCarthy & Jarvis 2010) and its moving averages, MSTTR (the mean
// TTR of consecutive segments) and vocd-D (McKee, Malvern & Richards 2000).
// The run hands in each word number of a file's first reading; at the
// file's end the values are formed and the sequence starts afresh. It keeps
// the file's word numbers (4 bytes a token) while the file is read: MTLD
// reads them backwards too, vocd-D samples them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Stop.h"
#include "stats/Measures.h"
#include "stats/Vocd.h"

namespace lexaret {

enum class TOrderMeasure : int { kMtld, kMtldMaBid, kMtldMaWrap, kMsttr, kVocd };
inline constexpr int kOrderMeasureCount = 5;

struct TOrderMeasureInfo {
  const char* shortName;  // for --measures: "mtld"
  const char* name;       // in the per-text file's header: "MTLD"
  const char* summary;    // a line for --help and the measures dialog
};

// In TOrderMeasure's order, which is the per-text file's.
inline constexpr TOrderMeasureInfo kOrderMeasureTable[] = {
    {"mtld", "MTLD", "N over the factors (stretches whose TTR stays above the threshold), forward and backward, "
                     "the last counted in part"},
    {"mtld-ma-bid", "MTLD-MA-Bid", "the mean length of the factors from every token, forward and backward"},
    {"mtld-ma-wrap", "MTLD-MA-Wrap", "the mean length of the factors from every token forward, the text read as a circle"},
    {"msttr", "MSTTR", "the mean TTR of the text's consecutive whole segments"},
    {"vocd-d", "vocd-D", "D of the curve fitted to the mean TTRs of random samples of 35 to 50 tokens"},
};
static_assert(std::size(kOrderMeasureTable) == kOrderMeasureCount);

inline const TOrderMeasureInfo& OrderMeasureInfo(TOrderMeasure m) { return kOrderMeasureTable[static_cast<int>(m)]; }
// A choice of them: bit k for TOrderMeasure k.
using TOrderSet = TEnumSet<TOrderMeasure>;
// The measure whose short name is `name`; false when there is none.
bool ParseOrderMeasure(std::string_view name, TOrderMeasure& measure);

struct TMtldOptions {
  // The TTR at which a factor ends, as a decimal fraction: 72/100 by
  // default, as the paper has it.
  std::uint64_t thresholdNumerator = 72, thresholdDenominator = 100;
  // A factor ends when the TTR falls below the threshold, not at it.
  bool strict = false;
  // The tokens a factor has at least before it may end (0: no minimum).
  std::uint32_t minimumFactor = 0;
  // The text's tokens over the mean of the two directions' factor counts,
  // instead of the mean of the two directions' values (MTLD only).
  bool tokensOverFactors = false;
  // MTLD-MA-Bid as the mean of the two directions' mean factor lengths,
  // instead of the mean length of all their factors together.
  bool maByDirection = false;
  // MTLD-MA-Wrap's walks over the text written out twice: from each token
  // on to the end of the second copy, instead of once round the circle.
  bool maWrapDoubled = false;
};

// MTLD's conventions of two ways each, by the names every front end gives
// them (--mtld-ma-combine, mtld_ma_combine), the first way the default:
// one table, so that lexaret-batch and Python take the same words.
struct TMtldWay {
  const char* option;  // "mtld-ma-combine": the batch's --option, Python's with '_'
  const char* first;   // the default
  const char* second;
  bool TMtldOptions::*chosen;  // true for the second way
};
inline constexpr TMtldWay kMtldWays[] = {
    {"mtld-combine", "values", "factors", &TMtldOptions::tokensOverFactors},
    {"mtld-ma-combine", "pooled", "directions", &TMtldOptions::maByDirection},
    {"mtld-ma-wrap", "once", "doubled", &TMtldOptions::maWrapDoubled},
};
// Sets `way` in `options` from `value`, one of its two words; false for
// any other value.
bool ParseMtldWay(const TMtldWay& way, std::string_view value, TMtldOptions& options);

// The choices besides the set of measures along the window: the measures
// of each text's order and their conventions, and HD-D's sample.
struct TMeasureOptions {
  TOrderSet order;
  TMtldOptions mtldOptions;      // for MTLD and its moving averages
  std::uint32_t segment = 0;     // MSTTR's segment, in tokens; 0: the run's lag
  // HD-D's sample, in tokens, along the window and per text.
  std::uint32_t hddSample = kHddSample;
  // vocd-D's samples are drawn from this seed.
  std::uint64_t vocdSeed = kVocdSeed;
};

// "0.72" as 72/100: a decimal fraction strictly between 0 and 1 with at most
// nine decimals. False for anything else.
bool ParseThreshold(const char* text, TMtldOptions& options);
// vocd-D's seed: decimal digits alone, from 0 to 2^64 - 1. False for
// anything else.
bool ParseVocdSeed(std::string_view text, std::uint64_t& seed);
// The threshold as ParseThreshold reads it: 72/100 as "0.72".
std::string ThresholdText(const TMtldOptions& options);

class TTextSequence {
 public:
  explicit TTextSequence(const TMeasureOptions& measures) : measures_(measures) {}
  // Take then looks at `stop` every 2^16 tokens of work, throwing
  // TError::Stopped once it is set: a long text's walks end within
  // milliseconds of a stop.
  void SetStop(const TStopFlag* stop) { stop_ = stop; }
  void Add(std::uint32_t number) { numbers_.push_back(number); }
  void Add(const std::uint32_t* numbers, std::size_t count) { numbers_.insert(numbers_.end(), numbers, numbers + count); }
  // The chosen measures in TOrderMeasure's order, NaN where undefined (a
  // text whose factors come to nothing; a text shorter than a segment or
  // than vocd-D's samples); then resets.
  std::vector<double> Take();
  // Drops the text's numbers without computing anything.
  void Clear() { numbers_.clear(); }

  // One direction's MTLD over the text (forward, or backward): the number
  // of factors, as the fraction factors = top / bottom.
  struct TFactors {
    unsigned __int128 top = 0, bottom = 1;
  };
  TFactors Factors(bool backward);
  // The moving averages' complete factors: their summed lengths and how
  // many there are.
  struct TFactorLengths {
    unsigned __int128 sum = 0;
    std::uint64_t count = 0;
  };
  struct TMovingFactors {
    TFactorLengths forward;  // from each token onwards, to the text's end
    TFactorLengths wrapped;  // from each token onwards, the text read as a circle
    TFactorLengths backward; // from each token backwards, to the text's start
    std::uint64_t steps = 0;  // tokens taken by all walks: their cost
  };
  TMovingFactors MovingFactors(bool wrapped);

 private:
  double Mtld();
  double Msttr();
  // Marks a new factor, segment or sample: every word becomes unseen.
  void NewMark() {
    if (++mark_ == 0) {  // after 2^32 marks: start the marks again
      std::fill(seen_.begin(), seen_.end(), 0);
      mark_ = 1;
    }
  }
  // Whether `word` is new since the last mark, and from now on not.
  bool FirstSeen(std::uint32_t word) {
    if (word >= seen_.size()) seen_.resize(word + std::size_t{1} + seen_.size() / 2, 0);
    if (seen_[word] == mark_) return false;
    seen_[word] = mark_;
    return true;
  }
  // One direction of the moving averages (see the .cpp).
  void MovingWalks(bool backward, bool wrapped, TMovingFactors& out);

  static constexpr std::size_t kStopLook = (std::size_t{1} << 16) - 1;
  void LookForStop() const;

  TMeasureOptions measures_;
  const TStopFlag* stop_ = nullptr;
  std::vector<std::uint32_t> numbers_;
  // Which factor, segment or sample last saw each word.
  std::vector<std::uint32_t> seen_;
  std::uint32_t mark_ = 0;
};

}  // namespace lexaret
