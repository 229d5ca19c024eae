#include "run/ProcessingRun.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::ReadBytes;
using test::TTempDir;

constexpr char kAverageHeader[] =
    "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\t"
    "Average Entropy\r\n";
constexpr char kSeriesHeader[] = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

class ProcessingRunTest : public ::testing::Test {
 protected:
  ProcessingRunTest() {
    settings_.OutputStem = dir_.Name("Output");
    settings_.Format = THow::JWhiteSpaces;
    settings_.LagLength = 2;
  }
  void Write(std::string_view name, std::string_view bytes) { test::WriteBytes(dir_ / name, bytes); }
  std::string Result(std::string_view suffix) { return ReadBytes(dir_ / ("Output" + std::string(suffix))); }
  bool Exists(std::string_view suffix) { return std::filesystem::exists(dir_ / ("Output" + std::string(suffix))); }
  std::string RunError() {
    try {
      RunProcessing(settings_);
    } catch (const TError& error) {
      return error.Message();
    }
    return "no error";
  }

  TTempDir dir_;
  TRunSettings settings_;
};

TEST_F(ProcessingRunTest, TwoPassesThroughOneWindow) {
  Write("one.txt", "a b a");
  Write("two", "\xEF\xBB\xBF" "c");
  settings_.FileList = {dir_.Name("one"), dir_.Name("two")};  // "one" resolves to one.txt
  RunProcessing(settings_);

  // Both passes run on through one window: 8 tokens in all.
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) +
                                       "2\t2\t2\t1\r\n3\t2\t2\t1\r\n4\t2\t2\t1\r\n"
                                       "5\t2\t2\t1\r\n6\t2\t2\t1\r\n7\t2\t2\t1\r\n8\t2\t2\t1\r\n");
  EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("one")) +
                                       "\t3\t2\t2\t1\r\n" + EncodeUtf8(dir_.Name("two")) + "\t1\tN/A\tN/A\tN/A\r\n");
  EXPECT_EQ(Result("Distribution.txt").substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(Result("Distribution.txt").find("Number of Types Distribution\r\n0\t1\t2\t\r\n0\t0\t7\t\r\n"),
            std::string::npos);
}

TEST_F(ProcessingRunTest, EmptyListStillWritesAllThreeFiles) {
  RunProcessing(settings_);
  EXPECT_EQ(Result("-Series.txt"), kSeriesHeader);
  EXPECT_EQ(Result("Average.txt"), kAverageHeader);
  EXPECT_EQ(Result("Distribution.txt"),
            "\xEF\xBB\xBF" "Number of Types Distribution\r\n\r\n\r\nNumber of Hapax Legomena Distribution\r\n\r\n\r\n"
            "Entropy Distribution\r\n\r\n\r\n");
  settings_.LagLength = 0;  // no token, no average: completes
  EXPECT_EQ(RunError(), "no error");
}

TEST_F(ProcessingRunTest, MissingEntrySkipsTheSecondPass) {
  Write("one", "a b c");
  settings_.FileList = {dir_.Name("one"), u"", dir_.Name("one")};
  RunProcessing(settings_);
  EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("one")) + "\t3\t2\t2\t1\r\n" +
                                       "\t0\tN/A\tN/A\tN/A\r\n" + EncodeUtf8(dir_.Name("one")) + "\t3\t2\t2\t1\r\n");
  // First pass only: six tokens, five full windows.
  EXPECT_EQ(Result("-Series.txt").substr(Result("-Series.txt").rfind("\r\n", Result("-Series.txt").size() - 3) + 2),
            "6\t2\t2\t1\r\n");
}

TEST_F(ProcessingRunTest, RelativeAndEmptyStemsUseTheCurrentDirectory) {
  Write("in", "x y");
  std::filesystem::current_path(dir_.Path());
  settings_.FileList = {u"in"};
  settings_.OutputStem = u"";
  RunProcessing(settings_);
  std::filesystem::current_path("/");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "-Series.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Distribution.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Average.txt"));
}

TEST_F(ProcessingRunTest, StemInAMissingFolderWritesNothing) {
  settings_.OutputStem = dir_.Name("nowhere/Output");
  EXPECT_EQ(RunError(), "Cannot create file \"" + (dir_ / "nowhere/Output-Series.txt").string() +
                            "\". No such file or directory");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

// A bad second file ends the run: the series keeps the first file's lines,
// and neither the distribution nor the averages file is written.
TEST_F(ProcessingRunTest, BadInputKeepsWhatWasWrittenAndWritesNoMore) {
  Write("good", "a b c");
  Write("bad", "x \x80 y");
  Write("third", "z");
  settings_.FileList = {dir_.Name("good"), dir_.Name("bad"), dir_.Name("third")};
  EXPECT_EQ(RunError(), "No mapping for the Unicode character exists in the target multi-byte code page");
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) + "2\t2\t2\t1\r\n3\t2\t2\t1\r\n");
  EXPECT_FALSE(Exists("Distribution.txt"));
  EXPECT_FALSE(Exists("Average.txt"));
}

TEST_F(ProcessingRunTest, InputErrors) {
  std::filesystem::create_directory(dir_ / "folder");
  Write("locked", "a");
  std::filesystem::permissions(dir_ / "locked", std::filesystem::perms::none);
  {
    // A directory counts as missing: its line reads 0 and N/A.
    settings_.FileList = {dir_.Name("folder")};
    RunProcessing(settings_);
    EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("folder")) +
                                         "\t0\tN/A\tN/A\tN/A\r\n");
  }
  {
    test::TWithoutRootRights asNobody;
    settings_.OutputStem = dir_.Name("Locked");
    settings_.FileList = {dir_.Name("locked")};
    EXPECT_EQ(RunError(), "Cannot open file \"" + (dir_ / "locked").string() + "\". Permission denied");
  }
}

TEST_F(ProcessingRunTest, ResultFileThatCannotBeReplaced) {
  Write("in", "a b");
  settings_.FileList = {dir_.Name("in")};
  std::filesystem::create_directory(dir_ / "OutputAverage.txt");
  EXPECT_EQ(RunError(), "Cannot create file \"" + (dir_ / "OutputAverage.txt").string() + "\". Is a directory");
  EXPECT_TRUE(Exists("Distribution.txt"));  // written before the averages step

  std::filesystem::remove(dir_ / "OutputAverage.txt");
  std::filesystem::remove(dir_ / "OutputDistribution.txt");
  std::filesystem::create_directory(dir_ / "OutputDistribution.txt");
  EXPECT_EQ(RunError(), "Cannot create file \"" + (dir_ / "OutputDistribution.txt").string() + "\". Is a directory");
  EXPECT_FALSE(Exists("Average.txt"));
}

TEST_F(ProcessingRunTest, LagZeroFailsAndANewRunWorks) {
  Write("in", "a b");
  settings_.FileList = {dir_.Name("in")};
  settings_.LagLength = 0;
  EXPECT_EQ(RunError(), "Floating point division by zero");
  settings_.FileList = {dir_.Name("missing")};
  EXPECT_EQ(RunError(), "Invalid floating point operation");
  settings_.LagLength = 2;
  settings_.FileList = {dir_.Name("in")};
  EXPECT_EQ(RunError(), "no error");
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) + "2\t2\t2\t1\r\n3\t2\t2\t1\r\n4\t2\t2\t1\r\n");
}

TEST_F(ProcessingRunTest, HugeLagAndCaseInsensitivity) {
  Write("in", "A a B b");
  settings_.FileList = {dir_.Name("in")};
  settings_.LagLength = 4294967295u;
  RunProcessing(settings_);
  EXPECT_EQ(Result("-Series.txt"), kSeriesHeader);
  settings_.LagLength = 4;
  settings_.CaseSensitive = false;
  RunProcessing(settings_);
  EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("in")) + "\t4\t2\t0\t1\r\n");
}

// A write that fails part-way (the disk is full) ends the run with an error.
TEST_F(ProcessingRunTest, FullDiskIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Write("in", "a b c");
  settings_.FileList = {dir_.Name("in")};
  std::filesystem::create_symlink("/dev/full", dir_ / "Output-Series.txt");
  EXPECT_EQ(RunError(), "Cannot write file \"" + (dir_ / "Output-Series.txt").string() +
                            "\". No space left on device");
  std::filesystem::remove(dir_ / "Output-Series.txt");
  std::filesystem::create_symlink("/dev/full", dir_ / "OutputDistribution.txt");
  EXPECT_EQ(RunError(), "Stream write error");
  std::filesystem::remove(dir_ / "OutputDistribution.txt");
  std::filesystem::create_symlink("/dev/full", dir_ / "OutputAverage.txt");
  EXPECT_EQ(RunError(), "Cannot write file \"" + (dir_ / "OutputAverage.txt").string() +
                            "\". No space left on device");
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

namespace lexaret {
namespace {

// Files that change between the passes: the run's observer is told when
// pass 2 starts and whenever a piece of a file has been read, which is where
// these tests change the files under the run's feet.
class ChangingInputTest : public ProcessingRunTest {
 protected:
  std::function<void(const TRunProgress&)> onProgress_;
  std::string RunWithObserver() {
    TRunObserver observer{this, [](void* self, const TRunProgress& progress) {
                            auto* test = static_cast<ChangingInputTest*>(self);
                            if (test->onProgress_) test->onProgress_(progress);
                          }};
    try {
      RunProcessing(settings_, observer);
    } catch (const TError& error) {
      return error.Message();
    }
    return "no error";
  }
};

TEST_F(ChangingInputTest, FileRemovedBeforeTheSecondPassSkipsIt) {
  Write("one", "a b c");
  settings_.FileList = {dir_.Name("one")};
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) std::filesystem::remove(dir_ / "one");
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  // Only the first pass's two windows are in the series and distributions.
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) + "2\t2\t2\t1\r\n3\t2\t2\t1\r\n");
  EXPECT_NE(Result("Distribution.txt").find("\r\n0\t0\t2\t\r\n"), std::string::npos);
}

TEST_F(ChangingInputTest, FileRemovedDuringTheSecondPassIsSkipped) {
  Write("one", "a b");
  Write("two", "c d");
  settings_.FileList = {dir_.Name("one"), dir_.Name("two")};
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2 && progress.bytesRead > 6) std::filesystem::remove(dir_ / "two");  // while reading one
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  // Pass 1: a b c d; pass 2: a b only.
  EXPECT_EQ(Result("-Series.txt").substr(Result("-Series.txt").size() - 11), "\r\n6\t2\t2\t1\r\n");
}

TEST_F(ChangingInputTest, FileSpoiledBeforeTheSecondPassIsAnError) {
  Write("one", "a b c");
  settings_.FileList = {dir_.Name("one")};
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) Write("one", "a \xC0\xAF b");
  };
  EXPECT_EQ(RunWithObserver(), "No mapping for the Unicode character exists in the target multi-byte code page");
  EXPECT_FALSE(Exists("Distribution.txt"));
  EXPECT_FALSE(Exists("Average.txt"));
}

TEST_F(ChangingInputTest, FileThatGrowsIsReadAsItIsThen) {
  Write("one", "a b");
  settings_.FileList = {dir_.Name("one")};
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) Write("one", "a b c d e f g h i j k l m n o p q r s t u v w x y z");
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("one")) + "\t2\t2\t2\t1\r\n");
  EXPECT_EQ(Result("-Series.txt").substr(Result("-Series.txt").size() - 12), "\r\n28\t2\t2\t1\r\n");
}

}  // namespace
}  // namespace lexaret
