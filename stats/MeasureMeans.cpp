#include "stats/MeasureMeans.h"

#include <algorithm>
#include <cmath>

#include "numeric/DoubleDouble.h"

namespace lexaret {

TMeasureMeans::TMeasureMeans(std::uint32_t lag, TMeasureSet measures, std::uint32_t hddSample)
    : values_(lag, hddSample), chosen_(MeasuresOf(measures)), lag_(lag), hddSample_(hddSample) {
  for (TMeasure m : chosen_) {
    const TMeasureInfo& info = MeasureInfo(m);
    // A measure of a pair also has a sum of its own, for the windows whose
    // pair found no room in the table.
    if (info.mean == TMeanKind::kOfEachWindow || info.mean == TMeanKind::kByPairs) sums_.push_back({m, {}, 0});
    keepSquares_ = keepSquares_ || m == TMeasure::kHerdanVm || m == TMeasure::kJarvis;
    if (info.mean != TMeanKind::kByPairs) continue;
    keepHapax_ = keepHapax_ || (info.inputs & kInputV1) != 0;
    keepDislegomena_ = keepDislegomena_ || (info.inputs & kInputV2) != 0;
  }
}

const TPairCounts* TMeasureMeans::PairsOf(TMeasure measure) const {
  if (measure == TMeasure::kHerdanVm || measure == TMeasure::kJarvis) return &withSquares_;
  if (MeasureInfo(measure).mean != TMeanKind::kByPairs) return nullptr;
  return (MeasureInfo(measure).inputs & kInputV1) != 0 ? &withHapax_ : &withDislegomena_;
}

void TMeasureMeans::Add(const TWindowCounts& window) {
  ++windows_;
  const std::uint64_t types = window.types;
  if (types < typesBase_ || types - typesBase_ >= windowsWithTypes_.size()) WidenTypesTable(types);
  ++windowsWithTypes_[types - typesBase_];
  squaresSum_ += window.squares - lag_;
  const unsigned __int128 before = hddLow_;
  hddLow_ += window.hdd;
  hddHigh_ += hddLow_ < before;
  const bool hapaxCounted = !keepHapax_ || withHapax_.Add(types, window.hapax);
  const bool dislegomenaCounted = !keepDislegomena_ || withDislegomena_.Add(types, window.dislegomena);
  const bool squaresCounted = !keepSquares_ || withSquares_.Add(types, window.squares);
  for (TSum& s : sums_) {
    // A window counted by its pair is summed at the file's end.
    const TPairCounts* pairs = PairsOf(s.measure);
    if (pairs == &withSquares_ ? squaresCounted : pairs == &withHapax_ ? hapaxCounted
                                                  : pairs == &withDislegomena_ && dislegomenaCounted) {
      continue;
    }
    const double value = values_.Value(s.measure, window);
    if (value != value) continue;
    s.sum.Add(value);
    ++s.windows;
  }
}

void TMeasureMeans::WidenTypesTable(std::uint64_t types) {
  // Room on both sides, as much again as the table spans: V moves by one a
  // window, so the table is widened a few times a file, not once a window.
  const bool empty = windowsWithTypes_.empty();
  std::uint64_t low = empty ? types : std::min(typesBase_, types);
  std::uint64_t high = empty ? types + 1 : std::max<std::uint64_t>(typesBase_ + windowsWithTypes_.size(), types + 1);
  const std::uint64_t room = std::max<std::uint64_t>(high - low, 64);
  low = low > room ? low - room : 0;
  high = std::min<std::uint64_t>(high + room, std::uint64_t{lag_} + 1);  // a window has at most N types
  std::vector<std::uint64_t> wider(high - low, 0);
  if (!empty) std::copy(windowsWithTypes_.begin(), windowsWithTypes_.end(), wider.begin() + (typesBase_ - low));
  windowsWithTypes_.swap(wider);
  typesBase_ = low;
}

std::vector<double> TMeasureMeans::TakeMeans() {
  std::vector<double> means;
  const double n = lag_;
  for (TMeasure m : chosen_) {
    double mean = std::nan("");
    if (TMeasureValues::OfTypesOnly(m)) {
      // The sum over V of (windows with V) * f(V), each product exact.
      TExactSum sum;
      std::uint64_t counted = 0;
      for (std::uint64_t k = 0; k < windowsWithTypes_.size(); ++k) {
        const std::uint64_t windows = windowsWithTypes_[k];
        if (windows == 0) continue;
        const double value = values_.OfTypes(m, typesBase_ + k);
        if (value != value) continue;
        const TDD product = TwoProduct(static_cast<double>(windows), value);
        sum.Add(product.hi);
        sum.Add(product.lo);
        counted += windows;
      }
      if (counted > 0) mean = sum.Value() / static_cast<double>(counted);
    } else if (m == TMeasure::kYule) {
      if (windows_ > 0) mean = 1e4 * static_cast<double>(squaresSum_) / (n * n * static_cast<double>(windows_));
    } else if (m == TMeasure::kSimpson) {
      if (windows_ > 0 && lag_ > 1) {
        mean = static_cast<double>(squaresSum_) / (n * (n - 1) * static_cast<double>(windows_));
      }
    } else if (m == TMeasure::kHdd) {
      if (windows_ > 0 && lag_ >= hddSample_) {
        // The 192-bit sum in pieces of 48 bits, each exact in a double.
        TExactSum sum;
        for (int piece = 0; piece < 4; ++piece) {
          const int shift = 48 * piece;
          std::uint64_t bits;
          if (shift + 48 <= 128) {
            bits = static_cast<std::uint64_t>(hddLow_ >> shift);
          } else if (shift < 128) {
            bits = static_cast<std::uint64_t>(hddLow_ >> shift) | (hddHigh_ << (128 - shift));
          } else {
            bits = hddHigh_ >> (shift - 128);
          }
          bits &= (std::uint64_t{1} << 48) - 1;
          sum.Add(std::ldexp(static_cast<double>(bits), shift - 64));
        }
        mean = sum.Value() / hddSample_ / static_cast<double>(windows_);
      }
    } else if (const TPairCounts* byPairs = PairsOf(m)) {
      // The sum over pairs of (windows with the pair) * f(pair), each
      // product exact: what the windows' values sum to, exactly.
      const TPairCounts& pairs = *byPairs;
      // With the windows that found no room, summed one by one.
      TExactSum sum;
      std::uint64_t counted = 0;
      for (const TSum& s : sums_) {
        if (s.measure != m) continue;
        sum = s.sum;
        counted = s.windows;
      }
      for (const TPairCounts::TEntry& entry : pairs.Entries()) {
        if (entry.windows == 0) continue;
        TWindowCounts counts;
        counts.types = entry.first;
        counts.hapax = counts.dislegomena = counts.squares = entry.second;
        const double value = values_.Value(m, counts);
        if (value != value) continue;
        const TDD product = TwoProduct(static_cast<double>(entry.windows), value);
        sum.Add(product.hi);
        sum.Add(product.lo);
        counted += entry.windows;
      }
      if (counted > 0) mean = sum.Value() / static_cast<double>(counted);
    } else {
      for (const TSum& s : sums_) {
        if (s.measure == m && s.windows > 0) mean = s.sum.Value() / static_cast<double>(s.windows);
      }
    }
    means.push_back(mean);
  }
  windowsWithTypes_.clear();
  typesBase_ = 0;
  squaresSum_ = 0;
  hddLow_ = 0;
  hddHigh_ = 0;
  windows_ = 0;
  withHapax_.Clear();
  withDislegomena_.Clear();
  withSquares_.Clear();
  for (TSum& s : sums_) {
    s.sum.Clear();
    s.windows = 0;
  }
  return means;
}

void TMeasureMeans::Clear() {
  TakeMeans();
  wanted_ = true;
}

}  // namespace lexaret
