#include "run/MeasuresText.h"

#include <cmath>
#include <cstring>

namespace lexaret {
namespace {

// The record's 8-byte words in their order, for writing and reading alike:
// the token, V, V1, V2, S2, H, the two 128-bit sums in their halves (as
// 64-bit words are stored) and evenness. `TByte`: char, or const char.
template <class TByte, class TToken, class TCounts, class TVisit>
void EachWord(TToken& token, TCounts& counts, TVisit visit) {
  const auto at = [](auto& field) { return reinterpret_cast<TByte*>(&field); };
  for (TByte* word : {at(token), at(counts.types), at(counts.hapax), at(counts.dislegomena), at(counts.squares),
                      at(counts.entropy), at(counts.countLogs), at(counts.countLogs) + 8, at(counts.hdd),
                      at(counts.hdd) + 8, at(counts.evenness)}) {
    visit(word);
  }
}

}  // namespace

TMeasuresText::TMeasuresText(std::uint32_t lag, TMeasureSet measures, TLocaleRef locale, std::uint32_t hddSample)
    : locale_(std::move(locale)), lag_(lag), values_(lag, hddSample), chosen_(MeasuresOf(measures)) {}

// Every value's room, the token, CR LF, and a cached text's whole copy
// beyond its end.
std::size_t TMeasuresText::LongestText() const { return (chosen_.size() + 1) * (kMaxNumberText + 1) + 2 + 8; }

void TMeasuresText::Put(char* room, std::uint64_t token, const TWindowCounts& counts) {
  EachWord<const char>(token, counts, [&room](const char* word) {
    std::memcpy(room, word, 8);
    room += 8;
  });
  *room = counts.evennessKnown ? 1 : 0;
}

char* TMeasuresText::WriteValue(char* out, double value) const {
  if (!std::isfinite(value)) {  // undefined; an infinity would otherwise read as 0
    std::memcpy(out, "N/A", 3);
    return out + 3;
  }
  return WriteReal(out, value, locale_->DecimalSeparatorUtf8());
}

char* TMeasuresText::Text(const char* record, char* out) {
  std::uint64_t token;
  TWindowCounts window;
  EachWord<char>(token, window, [&record](char* word) {
    std::memcpy(word, record, 8);
    record += 8;
  });
  window.evennessKnown = *record != 0;

  out = WriteWhole(out, token);
  const bool keep = ++lines_ > kKeyedAfter;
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
    unsigned __int128 wide = 0;
    std::uint64_t tag = 0;
    switch (m) {
      case TMeasure::kEvenness: wide = window.countLogs, tag = window.types; break;
      case TMeasure::kHerdanVm:
      case TMeasure::kJarvis: wide = window.squares, tag = window.types; break;
      case TMeasure::kHdd: wide = window.hdd; break;
      default: out = WriteValue(out, values_.Value(m, window)); continue;
    }
    if (!keep) {
      out = WriteValue(out, values_.Value(m, window));
      continue;
    }
    std::vector<TKeyedText>& keyed = keyed_[static_cast<int>(m)];
    if (keyed.empty()) keyed.resize(std::size_t{1} << kKeyedBits);
    const auto low = static_cast<std::uint64_t>(wide), high = static_cast<std::uint64_t>(wide >> 64);
    const std::uint64_t mixed = (low ^ (high * 0x9E3779B97F4A7C15ull) ^ (tag * 0xC2B2AE3D27D4EB4Full)) *
                                0xD6E8FEB86659FD93ull;
    TKeyedText& entry = keyed[mixed >> (64 - kKeyedBits)];
    if (!entry.filled || entry.key != wide || entry.tag != tag) {
      entry.text.length = static_cast<std::uint8_t>(WriteValue(entry.text.bytes, values_.Value(m, window)) -
                                                    entry.text.bytes);
      entry.key = wide;
      entry.tag = tag;
      entry.filled = true;
    }
    std::memcpy(out, entry.text.bytes, sizeof entry.text.bytes);
    out += entry.text.length;
  }
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

}  // namespace lexaret
