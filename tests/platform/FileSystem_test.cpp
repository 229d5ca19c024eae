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
  EXPECT_EQ(test::ReadBytes(dir / "out"), "line\r\n");
  first->Close();
  TOutputFile again(dir.Name("out"));  // free once closed, and replaced
  EXPECT_EQ(test::ReadBytes(dir / "out"), "");
}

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
              "while reading \"" + test::Shown(dir / "bad") + "\"");
  }
  EXPECT_EQ(ErrorForDisplay(TError::DivisionByZero()), "Floating point division by zero.");
}

TEST(Error, DisplayAddsAFullStopAfterAnythingAboveIt) {
  EXPECT_EQ(MessageForDisplay("Done"), "Done.");
  EXPECT_EQ(MessageForDisplay("Cannot open file \"a\". Permission denied"),
            "Cannot open file \"a\". Permission denied.");
  EXPECT_EQ(MessageForDisplay("ends with a stop."), "ends with a stop.");
  EXPECT_EQ(MessageForDisplay("ends with a comma,"), "ends with a comma,");
  EXPECT_EQ(MessageForDisplay("caf\xC3\xA9"), "caf\xC3\xA9.");
  EXPECT_EQ(MessageForDisplay(""), "");
  EXPECT_EQ(TrimReason("Access is denied. \r\n"), "Access is denied");
}

}  // namespace
}  // namespace lexaret
