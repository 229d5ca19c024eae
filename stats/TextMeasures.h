// The per-text road's last room: one text's word numbers to its values over
// the whole text. Its counts (TTextCounts) give the chosen measures' values
// (HD-D needs nothing else), its word sequence (TTextSequence) the measures
// of its order (MTLD and its moving averages, MSTTR, vocd-D). Every text
// starts afresh, so its values are a function of its tokens and the
// settings alone, whatever was counted before and whether or not a window
// moves over it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Stop.h"
#include "stats/Measures.h"
#include "stats/TextCounts.h"
#include "stats/TextSequence.h"

namespace lexaret {

class TTextMeasures {
 public:
  // `options.segment` is MSTTR's segment as the run resolved it (not 0).
  TTextMeasures(TMeasureSet measures, const TMeasureOptions& options);
  TTextMeasures(const TTextMeasures&) = delete;
  TTextMeasures& operator=(const TTextMeasures&) = delete;

  // Whether any value is asked for: without, Add keeps nothing.
  bool Chosen() const { return !measures_.Empty() || sequence_ != nullptr; }
  // The measures of order look at `stop` while they are formed.
  void SetStop(const TStopFlag* stop) {
    if (sequence_) sequence_->SetStop(stop);
  }
  // The text's next word numbers, in order.
  void Add(const std::uint32_t* numbers, std::size_t count) {
    if (!measures_.Empty()) {
      for (std::size_t k = 0; k < count; ++k) counts_.Add(numbers[k]);
    }
    if (sequence_) sequence_->Add(numbers, count);
  }
  // The text ends: the chosen measures' values (NaN where undefined), then
  // those of its order in TOrderMeasure's order; the next text starts afresh.
  std::vector<double> Take();
  // The text so far forgotten, nothing computed.
  void Clear();

 private:
  TMeasureSet measures_;
  std::uint32_t hddSample_;
  bool hdd_;
  TTextCounts counts_;
  std::unique_ptr<TTextSequence> sequence_;  // with a measure of order chosen
};

}  // namespace lexaret
