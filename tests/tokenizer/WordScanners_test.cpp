/*
 * Checks the scanners that pick words out of running text, first with fixed cases and then against
 * the unit-by-unit reference scan. Tokens are rendered with their positions, /N marking a numeral
 * and /I interpunction, and compared as strings. Positions are those of the run in the source
 * text, so they can span more units than the token keeps. The random test repeats its comparison
 * at each vector level.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Utf8.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {
namespace {

using test::TKitchenSink;

std::string Scan(THow format, bool lower, std::u16string_view text) {
  TKitchenSink sink;
  TTokenization tokenizer(sink.Fn(), lower, format);
  tokenizer.TokenizeString(text);
  return sink.rendering;
}

struct TWordCase {
  bool lower;
  std::u16string text;
  std::string expected;
};

void Check(THow format, const std::vector<TWordCase>& cases) {
  for (const TWordCase& c : cases) {
    EXPECT_EQ(Scan(format, c.lower, c.text), c.expected) << ::testing::PrintToString(EncodeUtf8(c.text));
  }
}

// Digits and surrogates separate words; the apostrophe does not. A run of tatweel alone is
// normalised to nothing but still delivered, as an empty token.
TEST(WordScanners, Standard) {
  Check(THow::JStandard, {
      {false, u"ab, cd", "ab(1,2) cd(5,6)"},
      {false, u"ab12cd", "ab(1,2) cd(5,6)"},
      {false, u"don't", "don't(1,5)"},
      {true, u"AB", "ab(1,2)"},
      {false, u"AB", "AB(1,2)"},
      {false, u" \u0640 ", "(2,2)"},                       // a word of tatweel only
      {false, u"one\u00A0two", "one(1,3) two(5,7)"},
      {false, u"end", "end(1,3)"},
      {false, u"12 ,. 3", ""},
      {false, u"", ""},
      {false, u"a\U0001F600b", "a(1,1) b(4,4)"},           // surrogates separate words
      // Lowercasing comes before normalisation; positions are those of the run.
      {true, u"X\u0628\u0640\u064E\u064E\u062A!", "x\u0628\u064E\u062A(1,6)"},
      {false, u"\u0643\u062A\u0627\u0628\u0627\u064B.", "\u0643\u062A\u0627\u0628\u064B\u0627(1,6)"},
      {false, u"\u041F\u0440\u0438\u0432\u0456\u0442 \u0491\u04D9", "\u041F\u0440\u0438\u0432\u0456\u0442(1,6) \u0491\u04D9(8,9)"},
  });
}

// One digit anywhere makes the whole word a numeral, as in a1 and end9, while 12.5 falls into
// three tokens. CR LF gives one pilcrow, at the CR, but both units count: in the fourth case b
// stands at 4.
TEST(WordScanners, Corpus) {
  Check(THow::JCorpus, {
      {false, u"a1, b", "a1(1,2)/N ,(3,3)/I b(5,5)"},
      {false, u"12.5", "12(1,2)/N .(3,3)/I 5(4,4)/N"},
      {false, u"well-known", "well(1,4) -(5,5)/I known(6,10)"},
      {false, u"a\r\nb", "a(1,1) \u00B6(2,2)/I b(4,4)"},
      {false, u"a\n\rb", "a(1,1) \u00B6(2,2)/I \u00B6(3,3)/I b(4,4)"},
      {false, u"\nx", "\u00B6(1,1)/I x(2,2)"},
      {false, u"a\r\rb", "a(1,1) \u00B6(2,2)/I \u00B6(3,3)/I b(4,4)"},
      {false, u"x\u00B6", "x(1,1) \u00B6(2,2)/I"},
      {false, u"a  b", "a(1,1) b(4,4)"},
      {false, u"a\u060Cb", "a(1,1) b(3,3)"},                // the Arabic comma is in no class
      {true, u"A,", "a(1,1) ,(2,2)/I"},
      {false, u"one\u00A0two", "one(1,3) \u00A0(4,4)/I two(5,7)"},
      {false, u"x\u008Ay", "x\u008Ay(1,3)"},                 // shared with interpunction: a word unit
      {false, u"\u0661\u0662 \u0640", "\u0661\u0662(1,2)/N (4,4)"},
      {false, u"end9", "end9(1,4)/N"},
      {false, u"", ""},
  });
}

// Marks are dropped as they are met: leading ones move the start, trailing ones still count in the
// end, and a run of them alone gives no token, unlike the tatweel runs in the other two formats.
// The lower flag has no effect, so AB stays AB.
TEST(WordScanners, Arabic) {
  Check(THow::JArab, {
      {false, u"\u0623\u0644\u064E ", "\u0627\u0644(1,3)"},
      {false, u"\u064E\u0628", "\u0628(2,2)"},
      {false, u" \u0640\u064E ", ""},
      {true, u"AB", "AB(1,2)"},
      {false, u"\u0628\u0640\u0651\u064E\u062A\u0625", "\u0628\u062A\u0627(1,6)"},
      {false, u"\u0671\u0644\u0644\u0647", "\u0627\u0644\u0644\u0647(1,4)"},
      {false, u"12, .", ""},
      {false, u"\u0628", "\u0628(1,1)"},
  });
}

TEST(WordScanners, TextsWithoutLettersGiveNothing) {
  // Corpus is left out because it would deliver the numbers and interpunction in this text.
  for (THow format : {THow::JStandard, THow::JArab}) {
    EXPECT_EQ(Scan(format, false, u"12 34, .!? \t\r\n"), "");
  }
}

}  // namespace
}  // namespace lexaret

#include <random>

#include "tokenizer/ReferenceScanners.h"

namespace lexaret {
namespace {

// Random texts over units chosen from every class, long enough to cross the
// scanners' 64-unit blocks, against the plain reference scanners, at every
// vector level. Some texts use only a few units, some only ASCII, so that
// whole blocks take the vector path.
TEST(WordScanners, AgreeWithThePlainScannersOnRandomText) {
  const char16_t alphabet[] = {u'a', u'B', u'\'', u' ', u'\t', u'\r', u'\n', u',', u'.', u'1', u'\u0661',
                               u'\u00A0', u'\u008A', u'\u00B6', u'\u00C9', u'\u0414', u'\u0628', u'\u0627',
                               u'\u0623', u'\u0640', u'\u064B', u'\u064E', u'\u0651', u'\u0652', u'\u0670',
                               u'\u060C', char16_t(0xD83D), char16_t(0xDE00), u'\0', u'I', u'\u0130'};
  for (TSimdLevel level : test::SimdLevels()) {
    test::TAtSimdLevel atLevel(level);
    // Seeded inside the loop, so every level meets the same 600 texts.
    std::mt19937 random(7);
    for (int round = 0; round < 600; ++round) {
      std::u16string text;
      const std::size_t length = random() % 300;
      const bool ascii = round % 3 == 0;  // any of the 128 ASCII units
      // Outside the ASCII rounds a text draws only on the first span units of the alphabet: a span
      // of 3 leaves a, B and the apostrophe, so the text has no separator at all.
      const std::size_t span = 1 + random() % std::size(alphabet);
      for (std::size_t k = 0; k < length; ++k) {
        text += ascii ? static_cast<char16_t>(random() % 128) : alphabet[random() % span];
      }
      for (THow format : {THow::JStandard, THow::JArab, THow::JCorpus}) {
        for (bool lower : {false, true}) {
          test::TKitchenSink expected;
          // Arabic ignores lowercasing, so the reference gets false there while the scanner under
          // test gets the flag as it is.
          test::ReferenceScan(format, lower && format != THow::JArab, text, expected.Fn());
          ASSERT_EQ(Scan(format, lower, text), expected.rendering)
              << SimdLevelName(level) << " format " << int(format) << " lower " << lower << " text "
              << ::testing::PrintToString(EncodeUtf8(text));
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexaret
