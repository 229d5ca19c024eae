// The sink that keeps the window's records in memory, as columns: the
// token numbers, types, hapax legomena and entropies of the reported
// windows and, with measures chosen, each measure's values (NaN where
// undefined). For callers that want numbers rather than files: the tests,
// a notebook. The values are those the files hold, before their text.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/LargeMemory.h"
#include "stats/Measures.h"
#include "stats/WindowSink.h"

namespace lexaret {

class TArraysSink final : public TWindowSink, public TWindowColumns {
 public:
  TArraysSink(std::uint32_t lag, TMeasureSet measures, std::uint32_t hddSample = kHddSample)
      : values_(lag, hddSample), chosen_(MeasuresOf(measures)) {
    measures_.resize(chosen_.size());
  }

  void Window(const TWindowRecord& record) override {
    Add(record.token, record.types, record.hapax, record.entropy);
    for (std::size_t k = 0; k < chosen_.size() && record.counts != nullptr; ++k) {
      measures_[k].push_back(values_.Value(chosen_[k], *record.counts));
    }
  }
  // A record's bytes in the columns.
  std::size_t RowBytes() const {
    return sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t) + sizeof(double) * (1 + measures_.size());
  }
  // Room for `windows` records, so that the columns are not grown (and
  // their memory touched) step by step.
  void Reserve(std::size_t windows) {
    tokens.reserve(windows);
    types.reserve(windows);
    hapax.reserve(windows);
    entropy.reserve(windows);
    for (TColumn<double>& column : measures_) column.reserve(windows);
  }
  // Without measures a record is its three figures: the window may add them.
  TWindowColumns* Columns() override { return chosen_.empty() ? this : nullptr; }
  void Flush() override {}
  void Restart() override {
    tokens.clear();
    types.clear();
    hapax.clear();
    entropy.clear();
    for (TColumn<double>& column : measures_) column.clear();
  }

  // The chosen measures, in the table's order, and their values.
  const std::vector<TMeasure>& Chosen() const { return chosen_; }
  const TColumn<double>& Values(std::size_t k) const { return measures_[k]; }
  TColumn<double> TakeValues(std::size_t k) { return std::move(measures_[k]); }

 private:
  TMeasureValues values_;
  std::vector<TMeasure> chosen_;
  std::vector<TColumn<double>> measures_;
};

}  // namespace lexaret
