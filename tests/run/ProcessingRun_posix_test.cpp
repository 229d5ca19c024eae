// Runs with inputs and result files only POSIX can set up: FIFOs and
// devices, a folder that may not be searched, a file size limit.
#include "run/ProcessingRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "run/RunFixture.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::ReadBytes;
using test::TTempDir;

using test::kSeriesHeader;

class ProcessingRunPosixTest : public test::TRunFixture {};

// A write that fails part-way (the disk is full, a file size limit) ends the
// run with an error. The series is left at its last complete line, never
// with a partial number; the distribution and averages files, written aside
// and put in place whole, stay as the earlier run left them, and nothing is
// left aside.
TEST_F(ProcessingRunPosixTest, FailedWritesCutBackToTheLastCompleteLine) {
  const std::string entry(200, 'n');  // long averages lines: that file is the largest
  Write(entry, "a b c a b c");
  settings_.FileList.assign(10, dir_.Name(entry));
  settings_.LagLength = 3;
  RunProcessing(settings_);
  const std::string series = Result("-Series.txt");
  const std::string distribution = Result("Distribution.txt");
  const std::string averages = Result("Average.txt");
  const std::size_t header = sizeof kSeriesHeader - 1;
  const std::string cannotWrite = "Cannot write file \"" + dir_.Path().string() + "/Output";
  {
    // The series: two whole lines, then the limit falls inside the third.
    const std::size_t secondLineEnd = series.find("\r\n", series.find("\r\n", header) + 2) + 2;
    test::TFileSizeLimit limit(secondLineEnd + 3);
    EXPECT_EQ(RunError(), cannotWrite + "-Series.txt\". File too large");
  }
  EXPECT_EQ(Result("-Series.txt"), series.substr(0, series.find("\r\n", series.find("\r\n", header) + 2) + 2));

  settings_.OutputEvery = 0;  // a series of its header only, below every limit here
  ASSERT_LT(header, distribution.size());
  ASSERT_LT(distribution.size(), averages.size());
  {
    test::TFileSizeLimit limit(distribution.size() - 5);
    TError error("none");
    try {
      RunProcessing(settings_);
    } catch (const TError& caught) {
      error = caught;
    }
    EXPECT_EQ(ErrorForDisplay(error), "Stream write error.\nwhile writing \"" + test::Shown(dir_ / "OutputDistribution.txt") + "\"");
  }
  EXPECT_EQ(Result("Distribution.txt"), distribution);
  EXPECT_FALSE(Exists("Distribution.txt.lexaret-partial"));
  {
    const std::size_t cut = averages.size() - entry.size();  // inside the last line
    test::TFileSizeLimit limit(cut);
    EXPECT_EQ(RunError(), cannotWrite + "Average.txt\". File too large");
  }
  EXPECT_EQ(Result("Average.txt"), averages);
  EXPECT_FALSE(Exists("Average.txt.lexaret-partial"));
}

// An input that is no regular file or that cannot be examined fails the run
// with a clear error; it is never waited for, nor taken for a missing entry
// (which would skip the second pass and still end in "Done!").
TEST_F(ProcessingRunPosixTest, InputsThatCannotBeReadTwiceOrExaminedFailTheRun) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  std::filesystem::create_directory(dir_ / "closed");
  Write("closed/a.txt", "a b c");
  std::filesystem::permissions(dir_ / "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const struct {
    std::string entry, message;
  } cases[] = {
      {test::Shown(dir_ / "fifo"), "Cannot open file \"" + test::Shown(dir_ / "fifo") + "\". Not a regular file"},
      {"/dev/zero", "Cannot open file \"/dev/zero\". Not a regular file"},
      {test::Shown(dir_ / "closed/a"),
       "Cannot open file \"" + test::Shown(dir_ / "closed/a") + "\". Permission denied"},
  };
  test::TWithoutRootRights asNobody;
  for (const auto& c : cases) {
    settings_.FileList = {DecodeUtf8(c.entry)};
    test::WithinSeconds(10, [&] { EXPECT_EQ(RunError(), c.message); });
    EXPECT_FALSE(Exists("Average.txt")) << c.entry;
  }
}

TEST(FileList, SplitsLinesExactlyAsWritten) {
  EXPECT_EQ(SplitFileList(u""), std::vector<std::u16string>{});
  EXPECT_EQ(SplitFileList(u"a\n"), std::vector<std::u16string>{u"a"});
  EXPECT_EQ(SplitFileList(u" a \n\nb"), (std::vector<std::u16string>{u" a ", u"", u"b"}));
  EXPECT_EQ(SplitFileList(u"a\r\nb\r\n"), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(SplitFileList(u"\n"), std::vector<std::u16string>{u""});
}

}  // namespace
}  // namespace lexaret
