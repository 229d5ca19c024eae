/*
 * Joins the values formed from a text's word counts with those formed from its word order, counts
 * first, and empties both sources between texts.
 */
#include "stats/TextMeasures.h"

namespace lexaret {

TTextMeasures::TTextMeasures(TMeasureSet measures, const TMeasureOptions& options)
    : measures_(measures),
      hddSample_(options.hddSample),
      hdd_((SumsNeededBy(measures) & kInputHddSum) != 0) {
  if (!options.order.Empty()) sequence_ = std::make_unique<TTextSequence>(options);
}

std::vector<double> TTextMeasures::Take() {
  std::vector<double> values;
  // Skipping Take here leaves nothing behind: without measures, Add never feeds the counts.
  if (!measures_.Empty()) values = TextValues(counts_.Take(hdd_, hddSample_), measures_, hddSample_);
  if (sequence_) {
    for (const double value : sequence_->Take()) values.push_back(value);
  }
  return values;
}

void TTextMeasures::Clear() {
  // Take is the counts' only reset; false spares the HD-D sum, and the result is dropped.
  counts_.Take(false, hddSample_);
  if (sequence_) sequence_->Clear();
}

}  // namespace lexaret
