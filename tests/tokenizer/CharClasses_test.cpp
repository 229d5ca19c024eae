/*
 * Pins the character classes down from two sides, then uses them as the measure for the vector
 * code. Sweeps over the 65,536 UTF-16 units fix the size of the sets and how they overlap, while a
 * list of single units fixes where ranges begin and end; a size alone would not notice one unit
 * swapped for another. The last test compares the masks of ClassifyAscii64 with the same
 * predicates, so a wrong predicate should be put right before a mask that disagrees with it. The
 * tests share no state and can run in any order.
 */
#include "tokenizer/CharClasses.h"

#include <random>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "tokenizer/AsciiClasses.h"

namespace lexaret {
namespace {

// The loop counter is wider than char16_t on purpose: a 16-bit one would wrap from 65535 to 0 and
// the loop would never end.
int CountWhere(bool (*test)(char16_t)) {
  int count = 0;
  for (std::uint32_t unit = 0; unit < 65536; ++unit) count += test(static_cast<char16_t>(unit));
  return count;
}

TEST(CharClasses, SetSizes) {
  EXPECT_EQ(CountWhere(IsLetter), 1360);  // 1,194 plus the 166 Cyrillic units from U+048A
  EXPECT_EQ(CountWhere(IsNumeral), 40);
  EXPECT_EQ(CountWhere(IsInterpunction), 106);
  EXPECT_EQ(CountWhere(IsArabicMark), 20);
  // One more than the Arabic marks: each of those is a vowel mark too, and the shadda U+0651 is
  // the extra one.
  EXPECT_EQ(CountWhere(IsVowelMark), 21);
  EXPECT_EQ(CountWhere(IsAlefVariant), 4);
  EXPECT_EQ(CountWhere(IsTatweel), 1);
}

TEST(CharClasses, HowTheSetsOverlap) {
  std::vector<char16_t> shared;
  for (std::uint32_t unit = 0; unit < 65536; ++unit) {
    char16_t c = static_cast<char16_t>(unit);
    if (IsLetter(c) && IsInterpunction(c)) shared.push_back(c);
    // Numerals stand apart from both other classes, while letters and interpunction may overlap.
    EXPECT_FALSE(IsNumeral(c) && (IsLetter(c) || IsInterpunction(c))) << unit;
    if (IsVowelMark(c) || IsArabicMark(c) || IsTatweel(c) || IsAlefVariant(c)) {
      EXPECT_TRUE(IsLetter(c)) << unit;
    }
    if (IsArabicMark(c)) {
      EXPECT_TRUE(IsVowelMark(c)) << unit;
    }
  }
  // The sweep goes upwards, so the units must be listed in ascending order. Both predicates say
  // yes to these seven, so for them the result of a chain of tests depends on which class is asked
  // about first.
  EXPECT_EQ(shared, (std::vector<char16_t>{0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}));
}

TEST(CharClasses, BoundaryUnits) {
  // Separate bits, so that a row can name two classes at once: U+008A is L | I, which is 5, and 0
  // means a unit in none of the three.
  enum { L = 1, N = 2, I = 4 };
  struct {
    char16_t unit;
    int classes;
  } cases[] = {
      {0x0027, L},  {0x2019, 0},  {0x0040, I},  {0x0041, L},  {0x005B, I},  {0x0060, I},
      {0x007A, L},  {0x007B, I},  {0x008A, L | I}, {0x008B, I}, {0x00A0, I}, {0x00AA, I},
      {0x00B5, I},  {0x00BA, I},  {0x00BF, I},  {0x00C0, L},  {0x00D7, 0},  {0x00D8, L},
      {0x00F7, 0},  {0x00F8, L},  {0x01BF, L},  {0x01C0, 0},  {0x01C3, 0},  {0x01C4, L},
      {0x02B8, L},  {0x02B9, 0},  {0x037A, 0},  {0x037B, L},  {0x037E, I},  {0x0384, L},
      {0x0481, L},  {0x0482, 0},  {0x0483, 0},  {0x0489, 0},  {0x048A, L},  {0x0490, L},
      {0x04D9, L},  {0x052F, L},  {0x0530, 0},  {0x0531, 0},  {0x0556, 0},  {0x0561, L},
      {0x0587, L},  {0x0588, 0},  {0x05C3, I},  {0x05D0, L},  {0x05EA, L},  {0x05F0, L},
      {0x05F2, 0},  {0x05F3, I},  {0x060C, 0},  {0x061B, I},  {0x061F, I},  {0x0620, 0},
      {0x0621, L},  {0x0640, L},  {0x064B, L},  {0x0651, L},  {0x065E, L},  {0x065F, 0},
      {0x0660, N},  {0x0669, N},  {0x066A, I},  {0x066D, I},  {0x066E, L},  {0x0670, L},
      {0x0673, L},  {0x0674, 0},  {0x0675, L},  {0x06D3, L},  {0x06D4, 0},  {0x06D5, 0},
      {0x06F0, N},  {0x06F9, N},  {0x06FA, L},  {0x06FF, L},  {0x070F, L},  {0x072E, L},
      {0x07E4, L},  {0x07E5, 0},  {0xFF10, N},  {0xFF19, N},  {0xFF21, 0},  {0x4E00, 0},
      {0x0905, 0},  {0x0E01, 0},  {0x10D0, 0},  {0xD800, 0},  {0xDBFF, 0},  {0xDC00, 0},
      {0xDFFF, 0},  {0x0030, N},  {0x0039, N},  {0x0020, 0},  {0x000D, 0},  {0x00B6, I},
  };
  for (const auto& c : cases) {
    // The three answers are compared as one number, so a unit that gains a class it should not
    // have fails just as one that loses its own.
    int actual = (IsLetter(c.unit) ? L : 0) | (IsNumeral(c.unit) ? N : 0) | (IsInterpunction(c.unit) ? I : 0);
    EXPECT_EQ(actual, c.classes) << std::hex << "U+" << int(c.unit);
  }
}

TEST(CharClasses, ArabicMarksAndAlef) {
  EXPECT_FALSE(IsArabicMark(0x0651));
  EXPECT_TRUE(IsVowelMark(0x0651));
  for (char16_t both : {0x064B, 0x0650, 0x0652, 0x065E, 0x0670}) {
    EXPECT_TRUE(IsArabicMark(both) && IsVowelMark(both)) << int(both);
  }
  // Three of these touch the ranges from outside: U+064A lies just before U+064B, U+065F just
  // after U+065E, and U+066F just before U+0670.
  for (char16_t neither : {0x0640, 0x064A, 0x065F, 0x066F}) {
    EXPECT_FALSE(IsArabicMark(neither) || IsVowelMark(neither)) << int(neither);
  }
  EXPECT_TRUE(IsTatweel(0x0640));
  for (char16_t variant : {0x0622, 0x0623, 0x0625, 0x0671}) EXPECT_EQ(FoldAlef(variant), 0x0627);
  // U+0627 folds to itself, so folding a word twice gives the same as folding it once. U+0672 and
  // U+0673 follow directly on the folded U+0671 and must stay as they are.
  for (char16_t other : {0x0627, 0x0649, 0x0672, 0x0673, 0x0675, 0x0624}) EXPECT_EQ(FoldAlef(other), other);
}

// A block of 64 ASCII units is classed with vector instructions: at every
// level its masks are the table's classes, and a block with any other unit
// anywhere goes back to the table. Units whose low byte is ASCII (U+0141,
// U+FF21) or whose high byte is (U+7F00) catch a test of one byte alone.
TEST(CharClasses, AsciiBlocksAreClassedAsTheTableSays) {
  // U+0080 is the first unit past ASCII. Those from U+8000 up are negative as signed 16-bit
  // numbers, so a signed "less than 128" alone would let them through.
  const char16_t others[] = {0x80, 0xFF, 0x100, 0x141, 0x627, 0x7F00, 0x8000, 0xD83D, 0xFF21, 0xFFFF};
  std::mt19937 random(11);
  for (TSimdLevel level : test::SimdLevels()) {
    if (level == TSimdLevel::Plain) continue;
    for (int round = 0; round < 4000; ++round) {
      char16_t block[64];
      for (char16_t& unit : block) unit = static_cast<char16_t>(round < 2 ? 0 : random() % 128);
      if (round < 2) {
        // Round 0 holds units 0 to 63 and round 1 holds 64 to 127, so each ASCII unit is checked
        // for certain; the random rounds then move units to other places in the block.
        for (int k = 0; k < 64; ++k) block[k] = static_cast<char16_t>(64 * round + k);  // every unit once
      }
      TAsciiMasks masks;
      ASSERT_TRUE(ClassifyAscii64(block, masks, level)) << SimdLevelName(level);
      for (int k = 0; k < 64; ++k) {
        const char16_t c = block[k];
        // Bit k of a mask answers for block[k], the lowest bit for the first unit.
        const auto bit = [&](std::uint64_t mask) { return ((mask >> k) & 1) != 0; };
        ASSERT_EQ(bit(masks.letter), IsLetter(c)) << SimdLevelName(level) << " unit " << int(c);
        ASSERT_EQ(bit(masks.numeral), IsNumeral(c)) << SimdLevelName(level) << " unit " << int(c);
        ASSERT_EQ(bit(masks.interpunction), IsInterpunction(c)) << SimdLevelName(level) << " unit " << int(c);
        // CR belongs to none of the three classes, so only this mask tells it from other classless
        // units.
        ASSERT_EQ(bit(masks.cr), c == u'\r') << SimdLevelName(level) << " unit " << int(c);
        ASSERT_EQ(bit(masks.lf), c == u'\n') << SimdLevelName(level) << " unit " << int(c);
      }
      // A single foreign unit among 63 ASCII ones must be enough to refuse the block. Ten units at
      // 64 places make 640 pairs, so 4000 rounds meet each about six times on average.
      block[random() % 64] = others[random() % std::size(others)];
      ASSERT_FALSE(ClassifyAscii64(block, masks, level)) << SimdLevelName(level);
    }
  }
}

}  // namespace
}  // namespace lexaret
