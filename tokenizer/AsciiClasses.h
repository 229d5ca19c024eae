// The classes of 64 ASCII units at once, with vector instructions: most
// blocks of most texts are all ASCII, and there a unit's class follows from
// a few ranges instead of a table load per unit.
#pragma once

#include <cstdint>

#include "platform/SimdLevel.h"
#include "tokenizer/CharClasses.h"

namespace lexaret {

// Bit k of each mask is unit k's.
struct TAsciiMasks {
  std::uint64_t letter;
  std::uint64_t numeral;
  std::uint64_t interpunction;
  std::uint64_t cr;
  std::uint64_t lf;

  // The units that have any class of `classes`; the classes without an
  // ASCII member add none.
  std::uint64_t Of(std::uint8_t classes) const {
    return ((classes & charclass::kLetter) ? letter : 0) | ((classes & charclass::kNumeral) ? numeral : 0) |
           ((classes & charclass::kInterpunction) ? interpunction : 0);
  }
};

// Classes the 64 units at `units` at `level` (not Plain); false, masks
// unset, when any of them is not ASCII.
bool ClassifyAscii64(const char16_t* units, TAsciiMasks& masks, TSimdLevel level);

namespace charclass {

// The ranges the vector code tests, which must give the table's classes:
// letters, numerals and interpunction are the only ASCII classes.
constexpr std::uint8_t AsciiClass(char16_t c) {
  const char16_t lower = c | 0x20;
  if (c == u'\'' || (lower >= u'a' && lower <= u'z')) return kLetter;
  if (c >= u'0' && c <= u'9') return kNumeral;
  if (c > u' ' && c < 0x80) return kInterpunction;
  return 0;
}

constexpr bool AsciiClassesAreTheTables() {
  for (char16_t c = 0; c < 0x80; ++c) {
    if (AsciiClass(c) != kTable[c]) return false;
  }
  return true;
}
static_assert(AsciiClassesAreTheTables());

}  // namespace charclass
}  // namespace lexaret
