#include "platform/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"

namespace lexaret {
namespace {

using test::TTempDir;

TEST(FileSystem, ExistenceCountsFilesNotDirectories) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_TRUE(FileExists(dir.Name("file")));
  EXPECT_TRUE(FileExists(dir.Name("link")));
  EXPECT_FALSE(FileExists(dir.Name("folder")));
  EXPECT_FALSE(FileExists(dir.Name("dangling")));
  EXPECT_FALSE(FileExists(dir.Name("missing")));
  EXPECT_FALSE(FileExists(u""));
}

TEST(FileSystem, OpenAndCreateErrorsNameTheFullPathAndReason) {
  TTempDir dir;
  std::filesystem::current_path(dir.Path());
  try {
    TInputFile file(u"missing.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file \"" + (dir / "missing.txt").string() + "\". No such file or directory");
  }
  try {
    TOutputFile file(u"no-folder/out.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + (dir / "no-folder/out.txt").string() + "\". No such file or directory");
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

TEST(FileSystem, WriteFailureIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TOutputFile file(u"/dev/full");
  try {
    file.Write("abc");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot write file \"/dev/full\". No space left on device");
  }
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
