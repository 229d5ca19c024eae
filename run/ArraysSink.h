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

// A column of the records: large pages for long runs.
template <class T>
using TColumn = std::vector<T, TLargeAllocator<T>>;

class TArraysSink final : public TWindowSink {
 public:
  TArraysSink(std::uint32_t lag, TMeasureSet measures, std::uint32_t hddSample = kHddSample)
      : values_(lag, hddSample), chosen_(MeasuresOf(measures)) {
    measures_.resize(chosen_.size());
  }

  void Window(const TWindowRecord& record) override {
    tokens.push_back(record.token);
    types.push_back(static_cast<std::uint32_t>(record.types));
    hapax.push_back(static_cast<std::uint32_t>(record.hapax));
    entropy.push_back(record.entropy);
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
  void Flush() override {}
  void Restart() override {
    tokens.clear();
    types.clear();
    hapax.clear();
    entropy.clear();
    for (TColumn<double>& column : measures_) column.clear();
  }

  TColumn<std::uint64_t> tokens;
  TColumn<std::uint32_t> types;
  TColumn<std::uint32_t> hapax;
  TColumn<double> entropy;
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
