/*
 * Checks the tokenizer by rendering each token as its text, positions and nonzero file index, then
 * comparing strings. Table cases pin down the line, space and tab formats; the fixture's tests
 * write small files and cover name lookup, lists of files and errors. Others cut a file into
 * pieces of many sizes and expect the tokens of the same text given whole as a string. The
 * fixture's sink gathers across calls, so its rendering shows everything delivered so far in that
 * test.
 */
#include "tokenizer/Tokenizer.h"

#include <filesystem>
#include <random>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::TKitchenSink;
using test::TTempDir;

struct TScanCase {
  THow format;
  bool lower;
  std::u16string text;
  std::string expected;
};

std::string Scan(THow format, bool lower, std::u16string_view text) {
  TKitchenSink sink;
  TTokenization tokenizer(sink.Fn(), lower, format);
  tokenizer.TokenizeString(text);
  return sink.rendering;
}

// In the line format the end is one past the last unit and the next line starts two further on:
// a(1,2), then 2 + 2 = 4. In the space and tab formats the end is the last unit itself. An empty
// token there keeps the begin of the token before it and ends just before its delimiter, so two
// spaces between a and b give (1,2) between a(1,1) and b(4,4). A delimiter at the very end adds no
// token after it.
TEST(Tokenizer, DelimitedAndLineFormats) {
  const TScanCase cases[] = {
      // One token per line; every break counts as two units.
      {THow::JLines, false, u"a\r\n\r\nb\r\n", "a(1,2) (4,4) b(6,7)"},
      {THow::JLines, false, u"a\nb", "a(1,2) b(4,5)"},
      {THow::JLines, false, u"a\n\rb", "a(1,2) (4,4) b(6,7)"},  // LF CR is two breaks
      {THow::JLines, false, u"a\rb\n", "a(1,2) b(4,5)"},
      {THow::JLines, false, std::u16string(u"ab\0cd\nef", 8), "ab(1,3)"},  // NUL ends the text
      {THow::JLines, false, u"", ""},
      {THow::JLines, false, u"\r\n", "(1,1)"},
      {THow::JLines, false, u" x, 1\t", " x, 1\\t(1,7)"},
      {THow::JLines, true, u"AB C", "ab c(1,5)"},
      // Words between spaces: the space is the only separator.
      {THow::JWhiteSpaces, false, u"a  b", "a(1,1) (1,2) b(4,4)"},
      {THow::JWhiteSpaces, false, u" a", "(1,0) a(2,2)"},
      {THow::JWhiteSpaces, false, u"a b ", "a(1,1) b(3,3)"},
      {THow::JWhiteSpaces, false, u"  ", "(1,0) (1,1)"},
      {THow::JWhiteSpaces, true, u"A B", "a(1,1) b(3,3)"},
      {THow::JWhiteSpaces, false, u"one\r\ntwo x", "one\\r\\ntwo(1,8) x(10,10)"},
      {THow::JWhiteSpaces, false, u"a\tb", "a\\tb(1,3)"},
      {THow::JWhiteSpaces, false, u"", ""},
      // Fields between tabs.
      {THow::JTabDelimited, false, u"x\ty\r\nz", "x(1,1) y\\r\\nz(3,6)"},
      {THow::JTabDelimited, false, u"a b\t\tc", "a b(1,3) (1,4) c(6,6)"},
      {THow::JTabDelimited, true, u"\u0414A\t\u00C9", "\u0434a(1,2) \u00E9(4,4)"},
  };
  for (const TScanCase& c : cases) {
    EXPECT_EQ(Scan(c.format, c.lower, c.text), c.expected)
        << "format " << int(c.format) << " text " << ::testing::PrintToString(std::string(c.text.begin(), c.text.end()));
  }
}

// The line format makes each item one token, even with a break inside it. The space format sees
// the items joined, with CR LF after each, the last included: b starts at 3 and its token runs 1 +
// 2 + 1 + 2 = 6 units, to 8.
TEST(Tokenizer, StringListJoinsLinesExceptInTheLineFormat) {
  TKitchenSink sink;
  TTokenization tokenizer(sink.Fn(), false, THow::JLines);
  tokenizer.TokenizeStringList({u"a\nb", u"", u"c"});
  EXPECT_EQ(sink.rendering, "a\\nb(1,4) (6,6) c(8,9)");

  TKitchenSink spaces;
  TTokenization joined(spaces.Fn(), false, THow::JWhiteSpaces);
  joined.TokenizeStringList({u"a b", u"c"});
  EXPECT_EQ(spaces.rendering, "a(1,1) b\\r\\nc\\r\\n(3,8)");
}

class TokenizerFiles : public ::testing::Test {
 protected:
  void Write(std::string_view name, std::string_view bytes) { test::WriteBytes(dir_ / name, bytes); }
  std::u16string Name(std::string_view name) const { return dir_.Name(name); }

  TTempDir dir_;
  // Must stand before tokenizer_, whose initialiser calls sink_.Fn(): members are built in the
  // order declared. Both last for one test, so the rendering and the file index carry over between
  // calls within it.
  TKitchenSink sink_;
  TTokenization tokenizer_{sink_.Fn(), false, THow::JWhiteSpaces};
};

// The exact name wins over the one with .txt, so dot-txt is not read. A name that matches no file
// gives false, not an exception.
TEST_F(TokenizerFiles, ResolvesNamesWithTxtAppended) {
  Write("both", "plain");
  Write("both.txt", "dot-txt");
  Write("only.txt", "only-txt");
  std::filesystem::create_directory(dir_ / "folder");
  Write("folder.txt", "beside-folder");
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("both")));
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("only")));
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("folder")));  // a directory counts as missing
  EXPECT_FALSE(tokenizer_.TokenizeFile(Name("none")));
  EXPECT_EQ(sink_.rendering, "plain(1,5) only-txt(1,8) beside-folder(1,13)");
}

TEST_F(TokenizerFiles, EmptyFilesAndByteOrderMarks) {
  Write("empty", "");
  Write("mark", "\xEF\xBB\xBF");
  Write("marked", "\xEF\xBB\xBFwith mark");
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("empty")));
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("mark")));
  EXPECT_EQ(sink_.rendering, "");
  // The mark is no part of the text: the first word after it still begins at 1.
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("marked")));
  EXPECT_EQ(sink_.rendering, "with(1,4) mark(6,9)");
}

// A result of -1 means that no name was missing; otherwise it is the index of a missing one. The
// rendering leaves out index 0, and the single file read last shows #2, the index the list left
// behind.
TEST_F(TokenizerFiles, ListDeliversFileIndicesAndKeepsTheLast) {
  Write("a", "x");
  Write("b.txt", "y");
  Write("c", "z");
  EXPECT_EQ(tokenizer_.TokenizeListOfFiles({}), -1);
  EXPECT_EQ(tokenizer_.TokenizeListOfFiles({Name("a"), Name("b"), Name("c")}), -1);
  EXPECT_TRUE(tokenizer_.TokenizeFile(Name("a")));
  EXPECT_EQ(sink_.rendering, "x(1,1) y(1,1)#1 z(1,1)#2 x(1,1)#2");
}

TEST_F(TokenizerFiles, ListStopsBeforeReadingWhenAnyNameIsMissing) {
  Write("a", "x");
  Write("b", "y");
  EXPECT_EQ(tokenizer_.TokenizeListOfFiles({Name("a"), Name("b"), Name("gone")}), 2);
  EXPECT_EQ(tokenizer_.TokenizeListOfFiles({Name("a"), u"", Name("b")}), 1);  // the empty name
  EXPECT_EQ(sink_.rendering, "");
  tokenizer_.TokenizeFile(Name("a"));
  EXPECT_EQ(sink_.rendering, "x(1,1)");  // the file index was left at 0
}

TEST_F(TokenizerFiles, ListFromAFile) {
  Write("a", "x");
  Write("b", "y");
  // One line ends with CR LF, the other with LF. The final break adds no empty name, which would
  // have counted as missing and made the result 2.
  Write("list", EncodeUtf8(Name("a")) + "\r\n" + EncodeUtf8(Name("b")) + "\n");
  EXPECT_EQ(tokenizer_.TokenizeListOfFilesInFile(Name("list")), -1);
  EXPECT_EQ(sink_.rendering, "x(1,1) y(1,1)#1");
  // A missing list throws, unlike a missing name inside a list.
  EXPECT_THROW(tokenizer_.TokenizeListOfFilesInFile(Name("no-list")), TError);
}

TEST_F(TokenizerFiles, IllFormedFileDeliversNothing) {
  Write("utf16", "\xFF\xFE" "a\0 \0b\0");
  // The last three bytes would encode the surrogate U+D800, which UTF-8 forbids. The words before
  // them are well-formed and still must not be delivered.
  Write("late", "good words here \xED\xA0\x80");
  for (const char* name : {"utf16", "late"}) {
    try {
      tokenizer_.TokenizeFile(Name(name));
      ADD_FAILURE() << name;
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "No mapping for the Unicode character exists in the target multi-byte code page");
    }
  }
  EXPECT_EQ(sink_.rendering, "");
}

TEST_F(TokenizerFiles, UnreadableFileCannotBeOpened) {
  Write("secret", "x");
  test::TMadeUnreadable unreadable(dir_ / "secret");
  // EXPECT_THROW would check the type but not the message; FAIL covers the case of no exception.
  try {
    tokenizer_.TokenizeFile(Name("secret"));
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file \"" + test::Shown(dir_ / "secret") + "\". " +
                                   test::Reason(test::TReason::kUnreadable));
  }
}

TEST_F(TokenizerFiles, ReceiverErrorEndsTheListAtTheFailingFile) {
  Write("a", "x");
  Write("b", "stop");
  Write("c", "z");
  std::string seen;
  auto receiver = [&](std::u16string_view token, TPosition, TPosition, std::int32_t index, TToT) {
    seen += std::to_string(index);
    if (token == u"stop") throw TError("stopped");
  };
  TTokenization tokenizer(TMainFN::Of(receiver), false, THow::JWhiteSpaces);
  EXPECT_THROW(tokenizer.TokenizeListOfFiles({Name("a"), Name("b"), Name("c")}), TError);
  // The receiver notes the index before it throws, so 01 shows that b was reached and c was not.
  // The index then stays at 1, as the single file below shows.
  EXPECT_EQ(seen, "01");
  seen.clear();
  tokenizer.TokenizeFile(Name("a"));
  EXPECT_EQ(seen, "1");
}

// One text read from a file and given as a string yields the same tokens,
// in every format and with and without lowercasing.
TEST_F(TokenizerFiles, FileAndStringAgree) {
  const std::u16string text = u"Ab c\u00C9\t1,2\r\n\u0623\u0644\u064E x\u0640y\n\nEnd.";
  Write("text", EncodeUtf8(text));
  for (int format = 0; format < kFormatCount; ++format) {
    for (bool lower : {false, true}) {
      TKitchenSink fromFile, fromString;
      TTokenization a(fromFile.Fn(), lower, THow(format));
      TTokenization b(fromString.Fn(), lower, THow(format));
      a.TokenizeFile(Name("text"));
      b.TokenizeString(text);
      EXPECT_EQ(fromFile.rendering, fromString.rendering) << format << lower;
      // Two empty renderings would agree as well, so one must hold something.
      EXPECT_FALSE(fromFile.rendering.empty());
    }
  }
}

// A file is read and scanned piece by piece: cut at every byte offset, it
// yields the tokens and positions of the whole text, in every format. The
// text has CR LF and lone CRs, a four-byte character, runs of delimiters, a
// U+0000 that ends the text in the lines format, and a byte-order mark.
TEST_F(TokenizerFiles, EveryPieceSizeGivesTheWholeTextsTokens) {
  // The U+0000 is added as a character, because a literal turned into a string would end at it.
  const std::u16string text = std::u16string(u"Ab c\u00C9\t1,2\r\n\u0623\u0644\u064E x\u0640y\n\nEnd.  two\t\tsp\r\r\n"
                                             u"\U0001F600word x\u0301\r") +
                              u'\0' + u"after\r\nzero";
  // The mark is in the file but not in the string, so equal positions also show that it is not
  // counted.
  const std::string bytes = "\xEF\xBB\xBF" + EncodeUtf8(text);
  Write("text", bytes);
  for (int format = 0; format < kFormatCount; ++format) {
    for (bool lower : {false, true}) {
      TKitchenSink whole;
      TTokenization(whole.Fn(), lower, THow(format)).TokenizeString(text);
      for (std::size_t piece = 1; piece <= bytes.size() + 1; ++piece) {
        TKitchenSink pieces;
        TTokenization tokenizer(pieces.Fn(), lower, THow(format));
        tokenizer.SetPieceSize(piece);
        tokenizer.TokenizeFile(Name("text"));
        ASSERT_EQ(pieces.rendering, whole.rendering) << "format " << format << " lower " << lower << " piece " << piece;
      }
    }
  }
}

// The same cut everywhere on longer random texts, mostly ASCII so that
// whole vectors and blocks take the vector paths, at every vector level:
// the tokens are those of the plain path on the whole text.
TEST_F(TokenizerFiles, EveryPieceSizeAndLevelGiveThePlainTokens) {
  // The last entry is a high surrogate; the loop adds its low half, U+DE00, so that the text can
  // be encoded as valid UTF-8.
  const char16_t others[] = {u'\u00C9', u'\u0414', u'\u0623', u'\u064E', u'\u0640', u'\u0661', u'\u00B6', 0xD83D};
  std::mt19937 random(3);
  for (int round = 0; round < 4; ++round) {
    std::u16string text;
    const std::size_t length = 150 + random() % 150;
    for (std::size_t k = 0; k < length; ++k) {
      const unsigned r = random() % 16;
      // Even rounds stay pure ASCII; odd rounds put one of the others at about one step in 16.
      if (r == 0 && round % 2 == 1) {
        const char16_t other = others[random() % std::size(others)];
        text += other;
        if (other == 0xD83D) text += char16_t(0xDE00);
      } else {
        // Here r below 4 gives a space, 4 a line feed, 5 any ASCII unit but U+0000, and the other
        // ten values a letter.
        text += static_cast<char16_t>(r < 4 ? u' ' : r < 5 ? u'\n' : r < 6 ? 1 + random() % 127 : u'a' + random() % 26);
      }
    }
    const std::string bytes = EncodeUtf8(text);
    Write("text", bytes);
    for (int format = 0; format < kFormatCount; ++format) {
      for (bool lower : {false, true}) {
        TKitchenSink plain;
        {
          // The inner block ends the plain level before the loop below sets its own.
          test::TAtSimdLevel atLevel(TSimdLevel::Plain);
          TTokenization(plain.Fn(), lower, THow(format)).TokenizeString(text);
        }
        for (TSimdLevel level : test::SimdLevels()) {
          test::TAtSimdLevel atLevel(level);
          // Sizes rise by 1 up to 16, then by about a sixteenth: 16, 18, 20, later 32, 35. This
          // tries the small cuts closely and keeps the number of runs low.
          for (std::size_t piece = 1; piece <= bytes.size() + 1; piece += 1 + piece / 16) {
            TKitchenSink pieces;
            TTokenization tokenizer(pieces.Fn(), lower, THow(format));
            tokenizer.SetPieceSize(piece);
            tokenizer.TokenizeFile(Name("text"));
            ASSERT_EQ(pieces.rendering, plain.rendering)
                << SimdLevelName(level) << " format " << format << " lower " << lower << " piece " << piece;
          }
        }
      }
    }
  }
}

// A file whose bytes are checked whole before the first token: an
// ill-formed byte anywhere, even past many pieces, delivers nothing.
TEST_F(TokenizerFiles, AnIllFormedByteAnywhereDeliversNothing) {
  std::string bytes;
  for (int k = 0; k < 2000; ++k) bytes += "word ";
  // C3 opens a two-byte sequence that the bracket cannot continue. It lies at offset 10000, past
  // 156 full pieces of 64 bytes, so checking each piece only as it is scanned would already have
  // delivered words.
  bytes += "\xC3(";
  Write("bad", bytes);
  std::string seen;
  auto receiver = [&](std::u16string_view, TPosition, TPosition, std::int32_t, TToT) { seen += 'x'; };
  TTokenization tokenizer(TMainFN::Of(receiver), false, THow::JWhiteSpaces);
  tokenizer.SetPieceSize(64);
  EXPECT_THROW(tokenizer.TokenizeFile(Name("bad")), TError);
  EXPECT_EQ(seen, "");
}

}  // namespace
}  // namespace lexaret
