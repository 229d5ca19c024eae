#include "run/MeasuresText.h"

#include <cstring>

namespace lexaret {
namespace {

void PutWord(char*& at, const void* field) {
  std::memcpy(at, field, 8);
  at += 8;
}
void TakeWord(const char*& at, void* field) {
  std::memcpy(field, at, 8);
  at += 8;
}

}  // namespace

TMeasuresText::TMeasuresText(std::uint32_t lag, TMeasureSet measures, TLocaleRef locale, std::uint32_t hddSample)
    : locale_(std::move(locale)), lag_(lag), values_(lag, hddSample), chosen_(MeasuresOf(measures)) {}

// Every value's room, the token, CR LF, and a cached text's whole copy
// beyond its end.
std::size_t TMeasuresText::LongestText() const { return (chosen_.size() + 1) * (kMaxNumberText + 1) + 2 + 8; }

void TMeasuresText::Put(char* room, std::uint64_t token, const TWindowCounts& counts) {
  // The 128-bit sums in their two halves, as 64-bit words are stored.
  const auto* countLogs = reinterpret_cast<const char*>(&counts.countLogs);
  const auto* hdd = reinterpret_cast<const char*>(&counts.hdd);
  PutWord(room, &token);
  PutWord(room, &counts.types);
  PutWord(room, &counts.hapax);
  PutWord(room, &counts.dislegomena);
  PutWord(room, &counts.squares);
  PutWord(room, &counts.entropy);
  PutWord(room, countLogs);
  PutWord(room, countLogs + 8);
  PutWord(room, hdd);
  PutWord(room, hdd + 8);
  PutWord(room, &counts.evenness);
  *room = counts.evennessKnown ? 1 : 0;
}

char* TMeasuresText::WriteValue(char* out, double value) const {
  if (value != value) {
    std::memcpy(out, "N/A", 3);
    return out + 3;
  }
  return WriteReal(out, value, locale_->DecimalSeparatorUtf8());
}

char* TMeasuresText::Text(const char* record, char* out) {
  std::uint64_t token;
  TWindowCounts window;
  auto* countLogs = reinterpret_cast<char*>(&window.countLogs);
  auto* hdd = reinterpret_cast<char*>(&window.hdd);
  TakeWord(record, &token);
  TakeWord(record, &window.types);
  TakeWord(record, &window.hapax);
  TakeWord(record, &window.dislegomena);
  TakeWord(record, &window.squares);
  TakeWord(record, &window.entropy);
  TakeWord(record, countLogs);
  TakeWord(record, countLogs + 8);
  TakeWord(record, hdd);
  TakeWord(record, hdd + 8);
  TakeWord(record, &window.evenness);
  window.evennessKnown = *record != 0;

  out = WriteWhole(out, token);
  for (TMeasure m : chosen_) {
    *out++ = '\t';
    // A measure of V alone, of S2 alone (Yule's K, Simpson's D) or of V and
    // V1 or V2 (Sichel's S, Michéa's M, Honoré's H) has its text made once
    // for each value of its inputs.
    const TMeasureInfo& info = MeasureInfo(m);
    std::uint64_t key = kCachedTexts;
    switch (info.mean) {
      case TMeanKind::kByTypes: key = window.types; break;
      case TMeanKind::kOfSquares: key = window.squares - lag_; break;
      case TMeanKind::kByPairs:
        // V1 and V2 are at most the lag.
        key = window.types * (std::uint64_t{lag_} + 1) + ((info.inputs & kInputV2) != 0 ? window.dislegomena : window.hapax);
        break;
      default: break;
    }
    if (key < kCachedTexts) {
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
  return out;
}

}  // namespace lexaret
