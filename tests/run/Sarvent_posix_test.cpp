// TSarvent and its series writer where only POSIX can pull a folder away
// from under an open file or limit a file's size.
#include "run/Sarvent.h"
#include "run/SeriesWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

// A Clear whose new series file cannot be created fails and leaves the
// object as it was: it goes on counting into the old file.
TEST(SarventPosix, FailedClearKeepsTheOldState) {
  test::TTempDir dir_;
  std::filesystem::create_directory(dir_ / "sub");
  TSarvent sarvent(dir_.Name("sub/out"), true, THow::JWhiteSpaces, 2, 1);
  sarvent.ProcessText.TokenizeString(u"a b a");
  std::filesystem::remove_all(dir_ / "sub");
  try {
    sarvent.Clear();
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" + test::Shown(dir_ / "sub/out-Series.txt") + "\". " +
                                   test::Reason(test::TReason::kMissingFolder));
  }
  sarvent.ProcessText.TokenizeString(u"b");
  EXPECT_EQ(sarvent.ExportAveragesAndResetThem(), "4\t2\t2\t1");  // the tokens before Clear still count
}

// A write that fails on the writer thread is the line writer's error at its
// next Flush, and the file ends at its last complete line; the writer can
// still be destroyed.
TEST(SeriesWriterPosix, AFailedWriteIsReportedAtTheNextFlush) {
  test::TTempDir dir_;
  TSeriesWriter writer(dir_.Name("series"));
  const std::string line = "12345\t12\t7\t3.2\r\n";  // 18 bytes
  {
    test::TFileSizeLimit limit(2 * line.size() + 5);
    for (int k = 0; k < 3; ++k) writer.Write(line);
    try {
      writer.Flush();
      FAIL();
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "Cannot write file \"" + test::Shown(dir_ / "series") + "\". File too large");
    }
    writer.Write(line);
    EXPECT_THROW(writer.Flush(), TError);
  }
  EXPECT_EQ(test::ReadBytes(dir_ / "series"), line + line);
}

}  // namespace
}  // namespace lexaret
