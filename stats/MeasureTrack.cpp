/*
 * Writes one tab-separated line of measure values per requested window and gathers the sums from
 * which a file's means are later made. AddToMeans does little per window: it counts windows by V,
 * adds integers, and evaluates only the measures that neither covers. ExportMeansAndResetThem
 * turns those sums into one row of means and zeroes them, so it has to be called once at each
 * file's end, before the next file's windows arrive. The cached texts outlive that reset, since
 * they depend on the lag and locale alone.
 */
#include "stats/MeasureTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "stats/DoubleDouble.h"
#include "stats/NumberText.h"

namespace lexaret {
namespace {

bool SummedAsIntegers(TMeasure m) { return m == TMeasure::kYule || m == TMeasure::kSimpson || m == TMeasure::kHdd; }

}  // namespace

TMeasureTrack::TMeasureTrack(std::u16string_view name, std::uint32_t lag, TMeasureSet measures, TLocaleRef locale)
    : values_(lag),
      chosen_(MeasuresOf(measures)),
      writer_(std::make_unique<TSeriesWriter>(name)),
      locale_(std::move(locale)),
      lag_(lag) {
  // Only measures with neither a count by V nor an integer sum get an entry; the entries stay for
  // the object's life and are zeroed, not removed, at each export.
  for (TMeasure m : chosen_) {
    if (!TMeasureValues::OfTypesOnly(m) && !SummedAsIntegers(m)) sums_.push_back({m, {}, 0});
  }
  WriteHeader();
}

void TMeasureTrack::WriteHeader() {
  std::string header = "Number of Tokens";
  for (TMeasure m : chosen_) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  header += "\r\n";
  writer_->Write(header);
}

char* TMeasureTrack::WriteValue(char* out, double value) const {
  // NaN is the one value unequal to itself.
  if (value != value) {
    std::memcpy(out, "N/A", 3);
    return out + 3;
  }
  return WriteReal(out, value, locale_->DecimalSeparatorUtf8());
}

void TMeasureTrack::WriteLine(std::uint64_t token, const TWindowCounts& window) {
  // Every value's room, the last one's whole text copy, the token and CR LF.
  static_assert(kMeasureCount * (kMaxNumberText + 1) + 8 + kMaxNumberText + 2 <= TSeriesWriter::kMaxLine);
  char* out = WriteWhole(writer_->LineRoom(), token);
  for (TMeasure m : chosen_) {
    *out++ = '\t';
    // A measure of V alone, or of S2 alone (Yule's K, Simpson's D), has its
    // text made once for each value of it.
    const bool ofSquares = m == TMeasure::kYule || m == TMeasure::kSimpson;
    // With N = 4 and counts 2, 1, 1, S2 is 6 and the key is 2 for Yule's K, while a measure of V
    // has key 3.
    const std::uint64_t key = ofSquares ? window.squares - lag_ : window.types;
    if ((ofSquares || TMeasureValues::OfTypesOnly(m)) && key < kCachedTexts) {
      std::vector<TText>& texts = texts_[static_cast<int>(m)];
      // New entries have length 0, which marks a text not yet made; even an undefined value takes
      // three bytes.
      if (texts.size() <= key) texts.resize(key + 1);
      TText& text = texts[key];
      if (text.length == 0) {
        text.length = static_cast<std::uint8_t>(WriteValue(text.bytes, values_.Value(m, window)) - text.bytes);
      }
      // Copies the whole fixed-size buffer but advances by the text's length, so what follows
      // overwrites the tail.
      std::memcpy(out, text.bytes, sizeof text.bytes);
      out += text.length;
      continue;
    }
    out = WriteValue(out, values_.Value(m, window));
  }
  *out++ = '\r';
  *out++ = '\n';
  writer_->LineWritten(out);
}

void TMeasureTrack::AddToMeans(const TWindowCounts& window) {
  ++windows_;
  const std::uint64_t types = window.types;
  if (types < typesBase_ || types - typesBase_ >= windowsWithTypes_.size()) WidenTypesTable(types);
  ++windowsWithTypes_[types - typesBase_];
  // Cannot wrap below zero: each count c has c * c >= c, and the counts of a full window add up to
  // N.
  squaresSum_ += window.squares - lag_;
  const unsigned __int128 before = hddLow_;
  hddLow_ += window.hdd;
  // An unsigned sum that wrapped is smaller than before, so the comparison is the carry.
  hddHigh_ += hddLow_ < before;
  for (TSum& s : sums_) {
    const double value = values_.Value(s.measure, window);
    // One NaN would spoil the whole sum, so the window is left out of both the sum and its
    // divisor.
    if (value != value) continue;
    s.sum.Add(value);
    ++s.windows;
  }
}

void TMeasureTrack::WidenTypesTable(std::uint64_t types) {
  // Room on both sides, as much again as the table spans: V moves by one a
  // window, so the table is widened a few times a file, not once a window.
  const bool empty = windowsWithTypes_.empty();
  std::uint64_t low = empty ? types : std::min(typesBase_, types);
  std::uint64_t high = empty ? types + 1 : std::max<std::uint64_t>(typesBase_ + windowsWithTypes_.size(), types + 1);
  // With lag 1000 and a first V of 400, the table covers 336 to 464; a later V of 465 widens it to
  // 206 to 595.
  const std::uint64_t room = std::max<std::uint64_t>(high - low, 64);
  low = low > room ? low - room : 0;
  high = std::min<std::uint64_t>(high + room, std::uint64_t{lag_} + 1);  // a window has at most N types
  std::vector<std::uint64_t> wider(high - low, 0);
  // Shifts the old counts so that each V keeps its own; typesBase_ must still hold the old base
  // here.
  if (!empty) std::copy(windowsWithTypes_.begin(), windowsWithTypes_.end(), wider.begin() + (typesBase_ - low));
  windowsWithTypes_.swap(wider);
  typesBase_ = low;
}

std::string TMeasureTrack::MeansHeader() const {
  std::string header = "File Name\tNumber Of Tokens";
  for (TMeasure m : chosen_) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  return header;
}

std::string TMeasureTrack::ExportMeansAndResetThem() {
  const std::string& separator = locale_->DecimalSeparatorUtf8();
  std::string text;
  const double n = lag_;
  for (TMeasure m : chosen_) {
    if (!text.empty()) text += '\t';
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
      // For N = 4 and two windows with S2 - N of 2 and 4: 10000 * 6 / (16 * 2) = 1875, the mean of
      // 1250 and 2500.
      if (windows_ > 0) mean = 1e4 * static_cast<double>(squaresSum_) / (n * n * static_cast<double>(windows_));
    } else if (m == TMeasure::kSimpson) {
      if (windows_ > 0 && lag_ > 1) {
        mean = static_cast<double>(squaresSum_) / (n * (n - 1) * static_cast<double>(windows_));
      }
    } else if (m == TMeasure::kHdd) {
      if (windows_ > 0 && lag_ >= kHddSample) {
        // The 192-bit sum in pieces of 48 bits, each exact in a double.
        TExactSum sum;
        for (int piece = 0; piece < 4; ++piece) {
          const int shift = 48 * piece;
          std::uint64_t bits;
          if (shift + 48 <= 128) {
            bits = static_cast<std::uint64_t>(hddLow_ >> shift);
          } else if (shift < 128) {
            // The piece at bit 96 straddles the words: 32 bits from hddLow_, the next 16 from
            // hddHigh_.
            bits = static_cast<std::uint64_t>(hddLow_ >> shift) | (hddHigh_ << (128 - shift));
          } else {
            bits = hddHigh_ >> (shift - 128);
          }
          bits &= (std::uint64_t{1} << 48) - 1;
          sum.Add(std::ldexp(static_cast<double>(bits), shift - 64));
        }
        // The 42 is kHddSample, the default sample values_ is built with; the two must agree.
        mean = sum.Value() / 42 / static_cast<double>(windows_);
      }
    } else {
      for (const TSum& s : sums_) {
        if (s.measure == m && s.windows > 0) mean = s.sum.Value() / static_cast<double>(s.windows);
      }
    }
    if (mean != mean) {
      text += "N/A";
    } else {
      AppendReal(text, mean, separator);
    }
  }
  windowsWithTypes_.clear();
  typesBase_ = 0;
  squaresSum_ = 0;
  hddLow_ = 0;
  hddHigh_ = 0;
  windows_ = 0;
  for (TSum& s : sums_) {
    s.sum.Clear();
    s.windows = 0;
  }
  return text;
}

void TMeasureTrack::Clear() {
  // Comes first, so that if it throws the sums and meansWanted_ are untouched.
  writer_->Recreate();
  WriteHeader();
  // Called for its reset; the row it returns is dropped.
  ExportMeansAndResetThem();
  meansWanted_ = true;
}

}  // namespace lexaret
