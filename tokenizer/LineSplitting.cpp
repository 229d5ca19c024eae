#include "tokenizer/LineSplitting.h"

#include "platform/X86Vectors.h"

namespace lexaret {
namespace {

// What the unit at `at` does to the lines; false when it ends the text.
// A LF right after a CR (at < start) was that CR's break.
inline bool AtBreakCandidate(std::u16string_view text, std::size_t at, std::size_t& start,
                             std::vector<std::u16string_view>& lines) {
  const char16_t c = text[at];
  if (c == u'\0') return false;  // the text ends at its first U+0000
  if (c == u'\n' && at < start) return true;
  if (c == u'\r' || c == u'\n') {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
    if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') start = at + 2;
  }
  return true;
}

}  // namespace

void SplitLines(std::u16string_view text, std::vector<std::u16string_view>& lines) {
  lines.clear();
  const char16_t* const units = text.data();
  const std::size_t size = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
#if LEXARET_X86
  // Eight units a step, and only those up to CR looked at: a word list has
  // a break every few units, found by the bits of one comparison.
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= size; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    // Two bits a unit that is at most CR (saturating: 0 where v <= 13).
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, cr), zero)));
    while (mask != 0) {
      const std::size_t at = i + (static_cast<std::size_t>(__builtin_ctz(mask)) >> 1);
      mask &= mask - 1;
      mask &= mask - 1;
      if (!AtBreakCandidate(text, at, start, lines)) {
        if (start < at) lines.push_back(text.substr(start, at - start));
        return;
      }
    }
  }
#endif
  for (; i < size; ++i) {
    if (units[i] > u'\r') continue;  // nearly every unit: one comparison
    if (!AtBreakCandidate(text, i, start, lines)) {
      if (start < i) lines.push_back(text.substr(start, i - start));
      return;
    }
  }
  if (start < size) lines.push_back(text.substr(start, size - start));
}

}  // namespace lexaret
