// The loop that the three word scanners share: it finds the maximal runs of
// word units of a text, and the units between them that are tokens of their
// own, in text order.
//
// The text is classed 64 units at a time into bit masks without a branch per
// unit; the runs are then read off the masks' edges with one step per event.
// A loop that asks "is this a word unit?" unit by unit is mispredicted twice
// per word, which costs more than everything else the scanner does. A
// block of ASCII units is classed with vector instructions, any other by
// the table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/SimdLevel.h"
#include "tokenizer/AsciiClasses.h"
#include "tokenizer/CharClasses.h"

namespace lexaret {

namespace detail {

inline std::uint64_t LowBits(std::size_t count) { return count >= 64 ? ~0ull : (1ull << count) - 1; }

inline int LowestBit(std::uint64_t bits) { return std::countr_zero(bits); }

}  // namespace detail

// What a run scan looks for: units of `wordClasses` make words; a word's
// flags tell whether any of its units has a class of `flagA` (bit 0) or of
// `flagB` (bit 1).
struct TRunClasses {
  std::uint8_t wordClasses;
  std::uint8_t flagA;
  std::uint8_t flagB;
};

// Calls onWord(begin, end, flags) for every run [begin, end) (0-based) and,
// when kLoneTokens, onLone(position) for every unit outside the runs that is
// interpunction, a CR, or an LF not preceded by a CR; a lone unit that ends a
// word comes after that word.
template <bool kLoneTokens, class TOnWord, class TOnLone>
void ScanRuns(const char16_t* units, std::size_t n, TRunClasses classes, TOnWord&& onWord, TOnLone&& onLone) {
  using detail::LowBits;
  bool inWord = false;
  std::size_t start = 0;
  unsigned carried = 0;  // flags of the current word from earlier blocks
  std::uint64_t crBefore = 0;  // 1 when the unit before this block is a CR
  const TSimdLevel level = ActiveSimdLevel();
  // Whether to try the vector path on the next block: not after a block
  // that was not all ASCII, as in text of other scripts most are not.
  bool vectorWorth = level != TSimdLevel::Plain;
  for (std::size_t base = 0; base < n; base += 64) {
    const std::size_t size = n - base < 64 ? n - base : 64;
    const char16_t* block = units + base;
    std::uint64_t word = 0, flagA = 0, flagB = 0, interpunction = 0, cr = 0, lf = 0;
    TAsciiMasks ascii;
    if (size == 64 && vectorWorth && ClassifyAscii64(block, ascii, level)) {
      word = ascii.Of(classes.wordClasses);
      flagA = ascii.Of(classes.flagA);
      flagB = ascii.Of(classes.flagB);
      interpunction = ascii.interpunction;
      cr = ascii.cr;
      lf = ascii.lf;
    } else {
      unsigned seen = 0;
      for (std::size_t k = 0; k < size; ++k) {
        const char16_t c = block[k];
        seen |= c;
        const std::uint8_t cls = CharClass(c);
        word |= static_cast<std::uint64_t>((cls & classes.wordClasses) != 0) << k;
        flagA |= static_cast<std::uint64_t>((cls & classes.flagA) != 0) << k;
        flagB |= static_cast<std::uint64_t>((cls & classes.flagB) != 0) << k;
        if constexpr (kLoneTokens) {
          interpunction |= static_cast<std::uint64_t>((cls & charclass::kInterpunction) != 0) << k;
          cr |= static_cast<std::uint64_t>(c == u'\r') << k;
          lf |= static_cast<std::uint64_t>(c == u'\n') << k;
        }
      }
      vectorWorth = level != TSimdLevel::Plain && seen < 0x80;
    }
    std::uint64_t lone = 0;
    if constexpr (kLoneTokens) {
      // An LF right after a CR belongs to that CR's line break.
      lone = (interpunction | cr | (lf & ~((cr << 1) | crBefore))) & ~word;
      crBefore = (cr >> (size - 1)) & 1;
    }
    const std::uint64_t shifted = (word << 1) | static_cast<std::uint64_t>(inWord);
    const std::uint64_t starts = word & ~shifted;
    const std::uint64_t ends = ~word & shifted & LowBits(size);
    std::uint64_t events = starts | ends | lone;
    while (events != 0) {
      const int k = detail::LowestBit(events);
      const std::uint64_t bit = 1ull << k;
      if (ends & bit) {
        const std::uint64_t range = LowBits(static_cast<std::size_t>(k)) & ~LowBits(start > base ? start - base : 0);
        const unsigned flags = carried | ((flagA & range) != 0) | (((flagB & range) != 0) << 1);
        onWord(start, base + static_cast<std::size_t>(k), flags);
        inWord = false;
      } else if (starts & bit) {
        start = base + static_cast<std::size_t>(k);
        inWord = true;
        carried = 0;
      }
      if constexpr (kLoneTokens) {
        if (lone & bit) onLone(base + static_cast<std::size_t>(k));
      }
      events &= events - 1;
    }
    if (inWord) {
      const std::uint64_t range = LowBits(size) & ~LowBits(start > base ? start - base : 0);
      carried |= ((flagA & range) != 0) | (((flagB & range) != 0) << 1);
    }
  }
  if (inWord) onWord(start, n, carried);
}

}  // namespace lexaret
