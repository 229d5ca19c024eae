// The measures file's lines, made on its writer's thread from the compact
// records the window's thread hands over (what each window holds, as
// TWindowCounts has it): the values and their text are the writer's work,
// not the counting's.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/NumberText.h"
#include "platform/Locale.h"
#include "run/SeriesWriter.h"
#include "stats/Measures.h"

namespace lexaret {

class TMeasuresText final : public TRecordText {
 public:
  TMeasuresText(std::uint32_t lag, TMeasureSet measures, TLocaleRef locale, std::uint32_t hddSample);

  // A window's record at `room` (RecordBytes): its last token and counts,
  // field by field as they were stored (read back in other pieces, they
  // would wait for the stores to land).
  static void Put(char* room, std::uint64_t token, const TWindowCounts& counts);

  std::size_t RecordBytes() const override { return kRecordBytes; }
  std::size_t LongestText() const override;
  // "token<TAB>value<TAB>...<CR><LF>", N/A for an undefined value.
  char* Text(const char* record, char* out) override;

 private:
  static constexpr std::size_t kRecordBytes = 11 * 8 + 1;
  char* WriteValue(char* out, double value) const;

  TLocaleRef locale_;
  std::uint32_t lag_;
  TMeasureValues values_;
  std::vector<TMeasure> chosen_;
  // The texts of the measures that depend on one integer (V, S2 - N, or
  // V (N + 1) + V1 or V2), by that integer below kCachedTexts, made on first
  // use: a number's text is most of a line's cost.
  struct TText {
    char bytes[kMaxNumberText + 8];
    std::uint8_t length = 0;
  };
  static constexpr std::uint64_t kCachedTexts = std::uint64_t{1} << 16;
  std::vector<TText> texts_[kMeasureCount];
  // The texts of the measures of a window's wider sums (evenness by the sum
  // of c log2 c and V, Herdan's Vm and the SD of type counts by S2 and V,
  // HD-D by its sum): windows of one length share few profiles of counts,
  // so each pair's last text is kept in a direct-mapped table of its own,
  // the pair beside it, and made again only where the pair is new to its
  // place.
  struct TKeyedText {
    unsigned __int128 key = 0;
    std::uint64_t tag = 0;
    bool filled = false;
    TText text;
  };
  static constexpr int kKeyedBits = 14;
  // Tables made once this many lines have been: a run of few lines makes none.
  static constexpr std::uint64_t kKeyedAfter = 4096;
  std::uint64_t lines_ = 0;
  std::vector<TKeyedText> keyed_[kMeasureCount];
};

}  // namespace lexaret
