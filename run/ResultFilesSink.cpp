#include "run/ResultFilesSink.h"

#include <cstring>

namespace lexaret {
namespace {

constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

}  // namespace

TResultFilesSink::TResultFilesSink(const std::u16string& stem, std::uint32_t lag, TMeasureSet measures,
                                   TLocaleRef locale, std::uint32_t hddSample)
    : series_(stem + kSeriesSuffix, TSeriesWriter::TSeriesLines{std::string(locale->DecimalSeparatorUtf8())}),
      locale_(std::move(locale)),
      lag_(lag),
      values_(lag, hddSample),
      chosen_(MeasuresOf(measures)) {
  if (measures != 0) measures_ = std::make_unique<TSeriesWriter>(stem + kMeasuresSuffix);
  WriteHeaders();
}

void TResultFilesSink::WriteHeaders() {
  series_.Write(kSeriesHeader);
  if (!measures_) return;
  std::string header = "Number of Tokens";
  for (TMeasure m : chosen_) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  header += "\r\n";
  measures_->Write(header);
}

void TResultFilesSink::Flush() {
  series_.Flush();
  if (measures_) measures_->Flush();
}

void TResultFilesSink::Restart() {
  // When a new file cannot be created, the old ones go on as they were.
  series_.Recreate();
  if (measures_) measures_->Recreate();
  WriteHeaders();
}

char* TResultFilesSink::WriteValue(char* out, double value) const {
  if (value != value) {
    std::memcpy(out, "N/A", 3);
    return out + 3;
  }
  return WriteReal(out, value, locale_->DecimalSeparatorUtf8());
}

void TResultFilesSink::WriteMeasuresLine(std::uint64_t token, const TWindowCounts& window) {
  // Every value's room, the last one's whole text copy, the token and CR LF.
  static_assert(kMeasureCount * (kMaxNumberText + 1) + 8 + kMaxNumberText + 2 <= TSeriesWriter::kMaxLine);
  char* out = WriteWhole(measures_->LineRoom(), token);
  for (TMeasure m : chosen_) {
    *out++ = '\t';
    // A measure of V alone, or of S2 alone (Yule's K, Simpson's D), has its
    // text made once for each value of it.
    const TMeanKind kind = MeasureInfo(m).mean;
    const bool ofSquares = kind == TMeanKind::kOfSquares;
    const std::uint64_t key = ofSquares ? window.squares - lag_ : window.types;
    if ((ofSquares || kind == TMeanKind::kByTypes) && key < kCachedTexts) {
      std::vector<TText>& texts = texts_[static_cast<int>(m)];
      if (texts.size() <= key) texts.resize(key + 1);
      TText& text = texts[key];
      if (text.length == 0) {
        text.length = static_cast<std::uint8_t>(WriteValue(text.bytes, values_.Value(m, window)) - text.bytes);
      }
      std::memcpy(out, text.bytes, sizeof text.bytes);
      out += text.length;
      continue;
    }
    out = WriteValue(out, values_.Value(m, window));
  }
  *out++ = '\r';
  *out++ = '\n';
  measures_->LineWritten(out);
}

}  // namespace lexaret
