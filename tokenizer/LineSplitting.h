// Cutting a text into lines: a line ends at CR LF, at a lone CR or at a lone
// LF (LF CR is two breaks); a break at the very end starts no empty line;
// U+0000 ends the text. Lines are not trimmed and empty lines are lines.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/X86Vectors.h"

namespace lexaret {

// Calls `line(view)` for each line of `text`, in order, as it is found;
// false when a U+0000 ended the text.
template <class TLine>
bool ForEachLine(std::u16string_view text, TLine&& line) {
  const char16_t* const units = text.data();
  const std::size_t size = text.size();
  std::size_t start = 0;
  // What the unit at `at` (at most CR) does; false when it ends the text.
  // A LF right after a CR (at < start) was that CR's break.
  auto atCandidate = [&](std::size_t at) {
    const char16_t c = units[at];
    if (c == u'\0') {
      if (start < at) line(text.substr(start, at - start));
      return false;
    }
    if (c == u'\n' && at < start) return true;
    if (c == u'\r' || c == u'\n') {
      line(text.substr(start, at - start));
      start = at + 1;
      if (c == u'\r' && at + 1 < size && units[at + 1] == u'\n') start = at + 2;
    }
    return true;
  };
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
      if (!atCandidate(at)) return false;
    }
  }
#endif
  for (; i < size; ++i) {
    if (units[i] > u'\r') continue;  // nearly every unit: one comparison
    if (!atCandidate(i)) return false;
  }
  if (start < size) line(text.substr(start, size - start));
  return true;
}

// Replaces `lines` by views into `text`.
void SplitLines(std::u16string_view text, std::vector<std::u16string_view>& lines);

// Whether `text` is `count` lines each ended by a LF, with no other break
// and no U+0000: as many LFs as lines, no CR, no U+0000.
bool IsLinesEndedByLineFeeds(std::u16string_view text, std::size_t count);

}  // namespace lexaret
