#include "tokenizer/LineSplitting.h"

#include <cstdint>

namespace lexaret {

void SplitLines(std::u16string_view text, std::vector<std::u16string_view>& lines) {
  lines.clear();
  ForEachLine(text, [&lines](std::u16string_view line) { lines.push_back(line); });
}

TLineFeeds CountLineFeeds(std::u16string_view text) {
  const char16_t* const units = text.data();
  const std::size_t size = text.size();
  TLineFeeds found;
  std::size_t i = 0;
#if LEXARET_X86
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  const __m128i zero = _mm_setzero_si128();
  // The LFs counted a lane each (a match is -1), summed every 2^15 steps,
  // before a lane can overflow.
  __m128i lanes = zero;
  std::size_t steps = 0;
  auto sumLanes = [&] {
    alignas(16) std::uint16_t counts[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
    for (const std::uint16_t c : counts) found.count += c;
    lanes = zero;
  };
  for (; i + 8 <= size; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    const __m128i isFeed = _mm_cmpeq_epi16(v, lf);
    // A unit up to CR that is no LF: only then are CR and U+0000 looked for
    // (other control units below CR are text).
    const auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, cr), zero)));
    if ((low & ~static_cast<unsigned>(_mm_movemask_epi8(isFeed))) != 0) {
      for (std::size_t k = i; k < i + 8; ++k) found.onlyFeeds = found.onlyFeeds && units[k] != u'\r' && units[k] != u'\0';
    }
    lanes = _mm_sub_epi16(lanes, isFeed);
    if (++steps == (1u << 15)) {
      sumLanes();
      steps = 0;
    }
  }
  sumLanes();
#endif
  for (; i < size; ++i) {
    found.onlyFeeds = found.onlyFeeds && units[i] != u'\r' && units[i] != u'\0';
    found.count += units[i] == u'\n';
  }
  return found;
}

}  // namespace lexaret
