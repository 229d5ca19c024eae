// Cutting a text into lines: a line ends at CR LF, at a lone CR or at a lone
// LF (LF CR is two breaks); a break at the very end starts no empty line;
// U+0000 ends the text. Lines are not trimmed and empty lines are lines.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Sixty-four units a step, a bit each, and only those up to CR looked
  // at: a word list has a break every few units, and the loop over a
  // step's candidates ends (its one mispredicted branch) every 64 units
  // instead of at every break.
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i zero = _mm_setzero_si128();
  auto lowUnits = [&](std::size_t at) {  // a bit a unit that is at most CR, of 16 units
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + 8));
    // Saturating: 0 where a unit is at most CR; packed to a byte a unit.
    const __m128i low = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(a, cr), zero),
                                        _mm_cmpeq_epi16(_mm_subs_epu16(b, cr), zero));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(low)));
  };
  for (; i + 64 <= size; i += 64) {
    std::uint64_t mask = lowUnits(i) | lowUnits(i + 16) << 16 | lowUnits(i + 32) << 32 | lowUnits(i + 48) << 48;
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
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

// The LFs in `text`, and whether it holds no other break and no U+0000
// (no CR, no U+0000).
struct TLineFeeds {
  std::size_t count = 0;
  bool onlyFeeds = true;
};
TLineFeeds CountLineFeeds(std::u16string_view text);

}  // namespace lexaret
