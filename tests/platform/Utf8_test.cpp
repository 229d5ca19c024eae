#include "platform/Utf8.h"

#include <random>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

const char kNoMapping[] = "No mapping for the Unicode character exists in the target multi-byte code page";

std::u16string DecodeInPieces(std::string_view bytes, std::vector<std::size_t> cuts) {
  TTextBuffer out;
  TUtf8Decoder decoder;
  std::size_t from = 0;
  cuts.push_back(bytes.size());
  for (std::size_t cut : cuts) {
    decoder.Decode(bytes.data() + from, cut - from, out);
    from = cut;
  }
  decoder.Finish();
  return std::u16string(out.View());
}

TEST(Utf8, DecodesWellFormedText) {
  struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xEF\xBB\xBF", u""},                      // the mark alone
      {"\xEF\xBB\xBF" "a", u"a"},                 // mark dropped
      {"a\xEF\xBB\xBF", u"a\uFEFF"},              // only a leading mark is one
      {"\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF"},   // the second is text
      {"\xC3\xA9\xD8\xA8", u"\u00E9\u0628"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},  // around the surrogates
      {"\xF0\x9F\x98\x80", u"\U0001F600"},       // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"0123456789abcdef\xC3\xA9xyz", u"0123456789abcdef\u00E9xyz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.units) << c.bytes;
  }
}

TEST(Utf8, RejectsIllFormedText) {
  const std::string cases[] = {
      "\xFF\xFE" "a\0",      // a UTF-16 file with its mark
      "\x80",                // lone continuation byte
      "ab\xBF",
      "\xC0\xAF",            // overlong forms
      "\xC1\xBF",
      "\xE0\x80\xAF",
      "\xE0\x9F\xBF",
      "\xF0\x80\x80\xAF",
      "\xF0\x8F\xBF\xBF",
      "\xED\xA0\x80",        // encoded surrogates
      "\xED\xBF\xBF",
      "\xF4\x90\x80\x80",    // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xF8\x88\x80\x80\x80",
      "\xE2\x82",            // cut at the end
      "\xF0\x9F\x98",
      "\xC3",
      "\xC3" "a",            // continuation missing
      "\xE2\x28\xA1",
  };
  for (const std::string& bytes : cases) {
    try {
      DecodeUtf8(bytes);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(bytes);
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), kNoMapping);
    }
  }
}

// Every prefix of a text with characters of every length decodes or fails
// with the decoding error, never anything else.
TEST(Utf8, EveryPrefixDecodesOrFailsCleanly) {
  const std::string text = "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  const std::size_t whole[] = {0, 3, 4, 6, 9, 13, 14};
  for (std::size_t length = 0; length <= text.size(); ++length) {
    bool complete = std::find(std::begin(whole), std::end(whole), length) != std::end(whole);
    if (complete) {
      EXPECT_NO_THROW(DecodeUtf8(text.substr(0, length))) << length;
    } else {
      EXPECT_THROW(DecodeUtf8(text.substr(0, length)), TError) << length;
    }
  }
}

// A character cut by a piece boundary decodes whole, wherever the cut falls,
// and the mark is dropped even when it arrives a byte at a time.
TEST(Utf8, PieceBoundariesDoNotMatter) {
  const std::string text = "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  const std::u16string expected = u"a\u00E9\u20AC\U0001F600z";
  for (std::size_t a = 0; a <= text.size(); ++a) {
    for (std::size_t b = a; b <= text.size(); ++b) {
      EXPECT_EQ(DecodeInPieces(text, {a, b}), expected) << a << "," << b;
    }
  }
  std::vector<std::size_t> bytewise;
  for (std::size_t k = 1; k < text.size(); ++k) bytewise.push_back(k);
  EXPECT_EQ(DecodeInPieces(text, bytewise), expected);
}

// The validator that checks a file before it is read takes exactly what
// the decoder takes: random bytes, mostly ASCII with high bytes among them,
// in two pieces cut anywhere.
TEST(Utf8, TheValidatorTakesWhatTheDecoderTakes) {
  std::mt19937 random(5);
  const unsigned char interesting[] = {0x80, 0xBF, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xA0, 0x9F, 0x90};
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) {
      const unsigned r = random() % 8;
      bytes += r < 5 ? static_cast<char>('a' + random() % 26) : static_cast<char>(interesting[random() % sizeof interesting]);
    }
    bool decoded = true;
    try {
      TTextBuffer buffer;
      TUtf8Decoder decoder;
      decoder.Decode(bytes.data(), bytes.size(), buffer);
      decoder.Finish();
    } catch (const TError&) {
      decoded = false;
    }
    accepted += decoded;
    const std::size_t cut = bytes.empty() ? 0 : random() % (bytes.size() + 1);
    TUtf8Validator validator;
    const bool valid = validator.Feed(bytes.data(), cut) && validator.Feed(bytes.data() + cut, bytes.size() - cut) &&
                       validator.Finish();
    ASSERT_EQ(valid, decoded) << ::testing::PrintToString(bytes) << " cut at " << cut;
  }
  EXPECT_GT(accepted, 2000);  // both kinds seen often
  EXPECT_LT(accepted, 18000);
}

// The decoder widens runs of ASCII a vector at a time: at every level it
// gives the plain path's units, or its error, on random bytes with long
// ASCII runs, in two pieces cut anywhere.
TEST(Utf8, EveryLevelDecodesAlike) {
  const unsigned char interesting[] = {0x80, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0xED, 0xFF};
  const auto decode = [](const std::string& bytes, std::size_t cut) -> std::u16string {
    try {
      return DecodeInPieces(bytes, {cut});
    } catch (const TError&) {
      return u"(ill-formed)";
    }
  };
  std::mt19937 random(9);
  int wellFormed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 160);
    const unsigned highEvery = 2 + random() % 80;
    for (int k = 0; k < length; ++k) {
      bytes += random() % highEvery == 0 ? static_cast<char>(interesting[random() % sizeof interesting])
                                         : static_cast<char>(random() % 128);
    }
    const std::size_t cut = random() % (bytes.size() + 1);
    std::u16string plain;
    {
      test::TAtSimdLevel atLevel(TSimdLevel::Plain);
      plain = decode(bytes, cut);
    }
    wellFormed += plain != u"(ill-formed)";
    for (TSimdLevel level : test::SimdLevels()) {
      test::TAtSimdLevel atLevel(level);
      ASSERT_EQ(decode(bytes, cut), plain) << SimdLevelName(level) << " " << ::testing::PrintToString(bytes);
    }
  }
  EXPECT_GT(wellFormed, 300);  // both kinds seen often
  EXPECT_LT(wellFormed, 2700);
}

TEST(Utf8, EncodesUtf16) {
  EXPECT_EQ(EncodeUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
  EXPECT_EQ(DecodeUtf8Lenient("a\xFF" "b"), u"a\uFFFDb");
}

}  // namespace
}  // namespace lexaret
