/*
 * Exercises file lookup, opening, creation, UTF-8 reading and the wording of errors, mostly
 * against real files in a temporary folder. Failures are provoked inside try blocks: reaching the
 * line after the call fails the test, and the catch compares the text exactly. The path and the
 * system's reason in an expected message come from test::Shown and test::Reason, the rest is
 * spelled out here. One test changes the working directory, which the whole process shares, and
 * sets it to the root at its end.
 */
#include "platform/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::TTempDir;

// A folder counts as absent just as a missing name does, and an empty name gives false rather than
// an error.
TEST(FileSystem, ExistenceCountsFilesNotDirectories) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  EXPECT_TRUE(FileExists(dir.Name("file")));
  EXPECT_FALSE(FileExists(dir.Name("folder")));
  EXPECT_FALSE(FileExists(dir.Name("missing")));
  EXPECT_FALSE(FileExists(dir.Name("file/below")));  // a file on the way: missing
  EXPECT_FALSE(FileExists(u""));
}

TEST(FileSystem, OpenAndCreateErrorsNameTheFullPathAndReason) {
  TTempDir dir;
  // The names below are relative, so the full paths expected in the messages depend on this
  // working directory.
  std::filesystem::current_path(dir.Path());
  try {
    TInputFile file(u"missing.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot open file \"" + test::Shown(dir / "missing.txt") + "\". " + test::Reason(test::TReason::kMissingFile));
  }
  try {
    TOutputFile file(u"no-folder/out.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + test::Shown(dir / "no-folder/out.txt") + "\". " +
                  test::Reason(test::TReason::kMissingFolder));
  }
  // The path in a message is normalised: no "." or ".." steps.
  std::filesystem::create_directory(dir / "sub");
  try {
    // Without its steps this name is nodir/r-Series.txt: "sub/.." and "no-folder/.." cancel out,
    // although no-folder does not exist. The missing folder is then nodir.
    TOutputFile file(u"./sub/.././no-folder/../nodir/r-Series.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + test::Shown(dir / "nodir/r-Series.txt") + "\". " +
                  test::Reason(test::TReason::kMissingFolder));
  }
  std::filesystem::current_path("/");
}

TEST(FileSystem, ReadsAWholeFileLargerThanOnePiece) {
  TTempDir dir;
  // The leading byte order mark has no counterpart in the expected text, because decoding drops
  // it.
  std::string bytes = "\xEF\xBB\xBF";
  std::u16string expected;
  for (int k = 0; k < 700000; ++k) {  // 2.1 MB of two-byte characters straddling pieces
    bytes += "\xC3\xA9";
    bytes += static_cast<char>('a' + k % 26);
    expected += u'\u00E9';
    expected += static_cast<char16_t>(u'a' + k % 26);
  }
  test::WriteBytes(dir / "big.txt", bytes);
  TTextBuffer text;
  ReadUtf8File(dir.Name("big.txt"), text);
  // A plain truth check keeps a failure from printing two strings of 1.4 million units.
  EXPECT_TRUE(text.View() == expected);
}

// A result file is held from its creation to its closing: a second writer
// is refused and empties nothing.
TEST(FileSystem, AResultFileIsHeldUntilItIsClosed) {
  TTempDir dir;
  auto first = std::make_unique<TOutputFile>(dir.Name("out"));
  first->Write("line\r\n");
  try {
    TOutputFile second(dir.Name("out"));
    FAIL() << "a held file was created again";
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + test::Shown(dir / "out") + "\". " + test::Reason(test::TReason::kHeld));
  }
  // The line can be read back before Close, so Write has already passed it on, and the refused
  // second opening has not truncated the file.
  EXPECT_EQ(test::ReadBytes(dir / "out"), "line\r\n");
  first->Close();
  TOutputFile again(dir.Name("out"));  // free once closed, and replaced
  EXPECT_EQ(test::ReadBytes(dir / "out"), "");
}

// The displayed text has up to three parts: the message with a full stop added, the context naming
// the file, and the detail locating the bad byte. The byte 0xC0 follows "ok ", so its offset is 3
// and its place in the line is 4. An error with neither context nor detail shows its message
// alone.
TEST(Error, ContextNamesTheFileOfAMessageThatNamesNone) {
  TTempDir dir;
  test::WriteBytes(dir / "bad", "ok \xC0\xAF");
  TTextBuffer text;
  try {
    ReadUtf8File(dir.Name("bad"), text);
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(ErrorForDisplay(error),
              "No mapping for the Unicode character exists in the target multi-byte code page.\n"
              "while reading \"" + test::Shown(dir / "bad") + "\"\n"
              "The first byte that is not UTF-8 is at line 1, byte 4 of the line (byte offset 3 in the file). "
              "Lexaret reads UTF-8 text only.");
  }
  EXPECT_EQ(ErrorForDisplay(TError::DivisionByZero()), "Floating point division by zero.");
}

// Where the first ill-formed byte is, for the user to find it: its line,
// its byte in the line and its offset in the file, wherever it stands,
// also when a piece of the reading ends inside its sequence.
TEST(Error, TheEncodingErrorSaysWhereTheBadByteIs) {
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t line, byte, offset;
  } cases[] = {
      {"at the start", "\xFF" "abc", 1, 1, 0},
      {"in the middle", "ab\ncd\xC0\xAF" "ef", 2, 3, 5},
      {"at a line end", "ab\r\ncd\xE2\x82\n", 2, 3, 6},
      {"a cut sequence at the end", "ab\ncd\nef\xF0\x9F\x98", 3, 3, 8},
      {"after a mark and a valid sequence", "\xEF\xBB\xBF\xC3\xA9\xED\xA0\x80", 1, 6, 5},
      {"a second byte out of range", "x\xF4\x90\x80\x80", 1, 2, 1},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    test::WriteBytes(dir / "bad", c.bytes);
    const std::string where = "The first byte that is not UTF-8 is at line " + std::to_string(c.line) + ", byte " +
                              std::to_string(c.byte) + " of the line (byte offset " + std::to_string(c.offset) +
                              " in the file). Lexaret reads UTF-8 text only.";
    // Read whole, and checked piece by piece with pieces of 1 to 4 bytes.
    TTextBuffer text;
    try {
      ReadUtf8File(dir.Name("bad"), text);
      // Unlike FAIL, ADD_FAILURE does not return, so the remaining cases still run.
      ADD_FAILURE() << c.name;
    } catch (const TError& error) {
      EXPECT_EQ(error.Detail(), where) << c.name;
    }
    // A UTF-8 sequence has at most four bytes, so these sizes cut the sequences at different
    // places; the reported position must stay the same.
    for (std::size_t piece = 1; piece <= 4; ++piece) {
      TUtf8FileReader reader(dir.Name("bad"), {}, nullptr, piece);
      try {
        reader.Check();
        ADD_FAILURE() << c.name;
      } catch (const TError& error) {
        EXPECT_EQ(error.Detail(), where) << c.name << " in pieces of " << piece;
        EXPECT_FALSE(error.Context().empty());
      }
    }
  }
}

// The expected results fit a comparison of the last byte with '.' (0x2E): letters lie above it and
// gain a stop, while a comma (0x2C) or a stop does not. Empty text stays empty.
TEST(Error, DisplayAddsAFullStopAfterAnythingAboveIt) {
  EXPECT_EQ(MessageForDisplay("Done"), "Done.");
  EXPECT_EQ(MessageForDisplay("Cannot open file \"a\". Permission denied"),
            "Cannot open file \"a\". Permission denied.");
  EXPECT_EQ(MessageForDisplay("ends with a stop."), "ends with a stop.");
  EXPECT_EQ(MessageForDisplay("ends with a comma,"), "ends with a comma,");
  // The last byte, 0xA9, is negative where char is signed, so this result needs an unsigned
  // comparison.
  EXPECT_EQ(MessageForDisplay("caf\xC3\xA9"), "caf\xC3\xA9.");
  EXPECT_EQ(MessageForDisplay(""), "");
  // Windows ends its system messages with a stop and a line break; with both trimmed, display can
  // add its own stop without doubling it.
  EXPECT_EQ(TrimReason("Access is denied. \r\n"), "Access is denied");
}

}  // namespace
}  // namespace lexaret
