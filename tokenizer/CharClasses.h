// The fixed character classes of the word scanners and the Arabic
// normaliser. Each test looks at one UTF-16 code unit alone (no context, no
// surrogate pairing, no locale); the sets are fixed code-unit ranges chosen
// for counting words, not Unicode general categories: the apostrophe is a
// letter, the Arabic harakat are letters, several Latin-1 letters are
// interpunction. A table built at compile time answers each test in one load.
#pragma once

#include <array>
#include <cstdint>

namespace lexaret {
namespace charclass {

enum : std::uint8_t {
  kLetter = 1,
  kNumeral = 2,
  kInterpunction = 4,
  kTatweel = 8,
  kArabicMark = 16,   // harakat without the shadda, and the superscript alef
  kVowelMark = 32,    // the Arabic marks and the shadda
  kAlefVariant = 64,  // alef with madda, hamza above, hamza below, wasla
};

struct TRange {
  char16_t first;
  char16_t last;
};

inline constexpr TRange kLetterRanges[] = {
    {0x0027, 0x0027}, {0x0041, 0x005A}, {0x0061, 0x007A},
    // Seven C1 control units, which the letters U+0152 ... U+017E stand for
    // in old Windows text; they are interpunction too.
    {0x008A, 0x008A}, {0x008C, 0x008C}, {0x008E, 0x008E}, {0x009A, 0x009A},
    {0x009C, 0x009C}, {0x009E, 0x009F},
    // Latin-1 letters to the modifier letters, without U+00D7, U+00F7 and the
    // click letters U+01C0 to U+01C3.
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x01BF}, {0x01C4, 0x02B8},
    {0x037B, 0x037D},
    {0x0384, 0x0481},  // Greek, Cyrillic to U+0481
    {0x048A, 0x052F},  // the rest of Cyrillic and Cyrillic Supplement letters
    {0x0561, 0x0587},  // Armenian small letters only
    {0x05D0, 0x05EA}, {0x05F0, 0x05F1},
    {0x0621, 0x065E},  // Arabic letters, tatweel and marks
    {0x066E, 0x0673}, {0x0675, 0x06D3}, {0x06EE, 0x06EF}, {0x06FA, 0x06FF},
    {0x070F, 0x072E},  // Syriac
    {0x0750, 0x076D},  // Arabic Supplement
    {0x0780, 0x07B1},  // Thaana
    {0x07CA, 0x07E4},  // NKo
};

inline constexpr TRange kNumeralRanges[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0xFF10, 0xFF19}};

inline constexpr TRange kInterpunctionRanges[] = {
    {0x0021, 0x0026}, {0x0028, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060},
    {0x007B, 0x00BF}, {0x037E, 0x037E}, {0x05C3, 0x05C3}, {0x05F3, 0x05F4},
    {0x061B, 0x061B}, {0x061F, 0x061F}, {0x066A, 0x066D}};

inline constexpr TRange kArabicMarkRanges[] = {{0x064B, 0x0650}, {0x0652, 0x065E}, {0x0670, 0x0670}};
inline constexpr TRange kVowelMarkRanges[] = {{0x064B, 0x065E}, {0x0670, 0x0670}};
inline constexpr TRange kTatweelRanges[] = {{0x0640, 0x0640}};
inline constexpr TRange kAlefVariantRanges[] = {{0x0622, 0x0623}, {0x0625, 0x0625}, {0x0671, 0x0671}};

template <std::size_t N>
constexpr void Mark(std::array<std::uint8_t, 65536>& table, const TRange (&ranges)[N], std::uint8_t bit) {
  for (const TRange& range : ranges) {
    for (std::uint32_t unit = range.first; unit <= range.last; ++unit) table[unit] |= bit;
  }
}

constexpr std::array<std::uint8_t, 65536> BuildTable() {
  std::array<std::uint8_t, 65536> table{};
  Mark(table, kLetterRanges, kLetter);
  Mark(table, kNumeralRanges, kNumeral);
  Mark(table, kInterpunctionRanges, kInterpunction);
  Mark(table, kTatweelRanges, kTatweel);
  Mark(table, kArabicMarkRanges, kArabicMark);
  Mark(table, kVowelMarkRanges, kVowelMark);
  Mark(table, kAlefVariantRanges, kAlefVariant);
  return table;
}

inline constexpr std::array<std::uint8_t, 65536> kTable = BuildTable();

}  // namespace charclass

inline std::uint8_t CharClass(char16_t unit) { return charclass::kTable[unit]; }

inline bool IsLetter(char16_t unit) { return CharClass(unit) & charclass::kLetter; }
inline bool IsNumeral(char16_t unit) { return CharClass(unit) & charclass::kNumeral; }
inline bool IsInterpunction(char16_t unit) { return CharClass(unit) & charclass::kInterpunction; }
inline bool IsTatweel(char16_t unit) { return unit == 0x0640; }
inline bool IsArabicMark(char16_t unit) { return CharClass(unit) & charclass::kArabicMark; }
inline bool IsVowelMark(char16_t unit) { return CharClass(unit) & charclass::kVowelMark; }
inline bool IsAlefVariant(char16_t unit) { return CharClass(unit) & charclass::kAlefVariant; }
inline char16_t FoldAlef(const char16_t& unit) { return IsAlefVariant(unit) ? char16_t{0x0627} : unit; }

}  // namespace lexaret
