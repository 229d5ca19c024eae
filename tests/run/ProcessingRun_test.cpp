#include "run/ProcessingRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "TestSupport.h"
#include "run/RunFixture.h"
#include "run/RunFiles.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::ReadBytes;
using test::TTempDir;

using test::kAverageHeader;
using test::kSeriesHeader;

class ProcessingRunTest : public test::TRunFixture {};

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

// Thousands of files, empty and missing ones among them: each entry gets
// its own line in every per-file file, in the list's order, whatever the
// window's thread is doing when the reading moves on.
TEST_F(ProcessingRunTest, ManyFilesEachGetTheirOwnLines) {
  settings_.Measures = TMeasureSet::Of(TMeasure::kTtr);
  std::string averages = kAverageHeader, means = "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tType-Token Ratio\r\n";
  for (int k = 0; k < 5000; ++k) {
    const std::string name = "f" + std::to_string(k);
    const int tokens = k % 4;  // 0 to 3 words, distinct
    const bool missing = k % 997 == 5;
    if (!missing) Write(name + ".txt", std::string("a b c").substr(0, 2 * tokens));
    settings_.FileList.push_back(dir_.Name(name));
    const std::string head = EncodeUtf8(dir_.Name(name)) + "\t" + std::to_string(missing ? 0 : tokens) + "\t";
    const bool full = !missing && tokens >= 2;
    averages += head + (full ? "2\t2\t1" : "N/A\tN/A\tN/A") + "\r\n";  // every window: two words once each
    means += head + (full ? "1" : "N/A") + "\r\n";
  }
  RunProcessing(settings_);
  EXPECT_EQ(Result("Average.txt"), averages);
  EXPECT_EQ(Result("-MeasureMeans.txt"), means);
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
  EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(dir_ / "nowhere/Output-Series.txt") + "\". " +
                            test::Reason(test::TReason::kMissingFolder));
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
  {
    // A directory counts as missing: its line reads 0 and N/A.
    settings_.FileList = {dir_.Name("folder")};
    RunProcessing(settings_);
    EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("folder")) +
                                         "\t0\tN/A\tN/A\tN/A\r\n");
  }
  {
    test::TMadeUnreadable unreadable(dir_ / "locked");
    settings_.OutputStem = dir_.Name("Locked");
    settings_.FileList = {dir_.Name("locked")};
    EXPECT_EQ(RunError(), "Cannot open file \"" + test::Shown(dir_ / "locked") + "\". " +
                              test::Reason(test::TReason::kUnreadable));
  }
}

// A folder at a final result's name would fail the run only at its end:
// it is refused before anything is read or written.
TEST_F(ProcessingRunTest, AFolderAtAResultsNameFailsTheRunAtOnce) {
  Write("in", "a b");
  settings_.FileList = {dir_.Name("in")};
  for (const char* result : {"OutputAverage.txt", "OutputDistribution.txt", "Output-Settings.txt"}) {
    std::filesystem::create_directory(dir_ / result);
    EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(dir_ / result) + "\". " + kReasonFolderInTheWay)
        << result;
    EXPECT_FALSE(Exists("-Series.txt")) << result;
    std::filesystem::remove(dir_ / result);
  }
}

TEST_F(ProcessingRunTest, LagZeroFailsAndANewRunWorks) {
  Write("in", "a b");
  settings_.FileList = {dir_.Name("in")};
  settings_.LagLength = 0;
  EXPECT_EQ(RunError(), "Floating point division by zero");
  try {
    RunProcessing(settings_);
  } catch (const TError& error) {
    EXPECT_EQ(error.Detail(), "The lag must be at least 1.");  // what to change
  }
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

// An input that is also a result file would be emptied before it is read:
// the run fails before it touches any file, whichever way the entry names it.
TEST_F(ProcessingRunTest, AnInputThatIsAlsoAResultTouchesNothing) {
  const struct {
    const char* entry;
    const char* result;
  } cases[] = {
      {"Output-Series.txt", "Output-Series.txt"},
      {"Output-Series", "Output-Series.txt"},  // by the ".txt" rule
      {"link", "OutputAverage.txt"},           // a second name (hard link) of it
      {"sub/../OutputDistribution.txt", "OutputDistribution.txt"},
  };
  std::filesystem::create_directory(dir_ / "sub");
  for (const auto& c : cases) {
    std::filesystem::remove(dir_ / "link");
    for (const char* name : {"Output-Series.txt", "OutputDistribution.txt", "OutputAverage.txt"}) {
      Write(name, std::string("the user's own ") + name);
    }
    std::filesystem::create_hard_link(dir_ / "OutputAverage.txt", dir_ / "link");
    settings_.FileList = {dir_.Name("in-none"), dir_.Name(c.entry)};
    EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(dir_ / c.result) +
                              "\". It is also an input file of this run") << c.entry;
    for (const char* name : {"Output-Series.txt", "OutputDistribution.txt", "OutputAverage.txt"}) {
      EXPECT_EQ(ReadBytes(dir_ / name), std::string("the user's own ") + name) << c.entry;
    }
  }
  // Entries named like run files that are not there yet (a series, with
  // measures the measures file): refused before anything is created.
  std::filesystem::remove(dir_ / "link");
  for (const char* name : {"Output-Series.txt", "OutputDistribution.txt", "OutputAverage.txt"}) {
    std::filesystem::remove(dir_ / name);
  }
  settings_.Measures = kAllMeasures;
  for (const char* entry : {"Output-Series.txt", "Output-Series", "Output-Measures.txt", "Output-MeasureMeans"}) {
    settings_.FileList = {dir_.Name(entry)};
    const std::string result = std::string(entry).find(".txt") == std::string::npos ? std::string(entry) + ".txt" : entry;
    EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(dir_ / result) + "\". It is also an input file of this run")
        << entry;
    EXPECT_FALSE(Exists("-Series.txt")) << entry;
    EXPECT_FALSE(Exists("-Measures.txt")) << entry;
  }
}

// No stem's files can be another stem's: no file name a run writes ends in
// another one's ("X" + "MeasuresAverage.txt" was "XMeasures" +
// "Average.txt").
TEST(RunFiles, NoTwoStemsShareAName) {
  TRunSettings settings;
  settings.OutputStem.clear();
  settings.Measures = kAllMeasures;
  const std::vector<std::u16string> suffixes = TRunFiles(settings).All();
  EXPECT_EQ(suffixes.size(), 7u + 5u);
  for (const std::u16string& a : suffixes) {
    for (const std::u16string& b : suffixes) {
      if (a == b) continue;
      EXPECT_FALSE(a.size() > b.size() && a.compare(a.size() - b.size(), b.size(), b) == 0)
          << EncodeUtf8(a) << " ends in " << EncodeUtf8(b);
    }
  }
}

// A run that computes less than asked for ends normally, with its files as
// they must be, and says why in warnings under "Done!".
// The settings file records what the run was asked to do, as
// lexaret-batch's options spell it; a run that does not finish leaves an
// earlier run's file as it was, as it does the averages.
TEST_F(ProcessingRunTest, TheSettingsFileSaysHowToRunItAgain) {
  Write("a.txt", "a b a c");
  settings_.FileList = {dir_.Name("a")};
  const std::string head = "\xEF\xBB\xBFLexaret Run Setting\tValue\r\nVersion\t" LEXARET_VERSION "\r\n";
  RunProcessing(settings_);
  EXPECT_EQ(Result("-Settings.txt"), head +
                                         "Format\tspaces\r\nCase sensitive\tyes\r\nLag\t2\r\nOutput every\t1\r\n"
                                         "Measures\tnone\r\nlexaret-batch options\t--format spaces --lag 2 --every 1\r\n");

  settings_.Format = THow::JLines;
  settings_.CaseSensitive = false;
  settings_.OutputEvery = 10;
  settings_.Measures = TMeasureSet::Of(TMeasure::kTtr) |
                       TMeasureSet::Of(TMeasure::kHdd);
  settings_.MeasureOptions.order = TOrderSet::Of(TOrderMeasure::kMtld) |
                                   TOrderSet::Of(TOrderMeasure::kMsttr);
  settings_.MeasureOptions.hddSample = 35;
  settings_.MeasureOptions.mtldOptions.strict = true;
  settings_.MeasureOptions.mtldOptions.tokensOverFactors = true;
  RunProcessing(settings_);
  const std::string measured =
      head +
      "Format\tlines\r\nCase sensitive\tno\r\nLag\t2\r\nOutput every\t10\r\nMeasures\tttr,hdd,mtld,msttr\r\n"
      "HD-D sample\t35\r\nMTLD threshold\t0.72\r\nMTLD strict\tyes\r\nMTLD min factor\t0\r\nMTLD combine\tfactors\r\n"
      "MSTTR segment\t2\r\nlexaret-batch options\t--format lines --lag 2 --every 10 --case-insensitive "
      "--measures ttr,hdd,mtld,msttr --hdd-sample 35 --mtld-threshold 0.72 --mtld-strict --mtld-combine factors\r\n";
  EXPECT_EQ(Result("-Settings.txt"), measured);
  // Known for a result file: a folder's texts leave it out.
  EXPECT_TRUE(IsAResultFile(dir_.Name("Output-Settings.txt")));

  settings_.LagLength = 3;
  EXPECT_TRUE(RunStoppedAt(1));
  EXPECT_EQ(Result("-Settings.txt"), measured);
}

TEST_F(ProcessingRunTest, RunsThatComputeLessSaySo) {
  Write("five", "a b c d e");
  Write("empty", "");
  settings_.FileList = {dir_.Name("five")};
  RunProcessing(settings_);  // result files, to list as a text below
  const auto q = [&](const char* name) { return "\"" + EncodeUtf8(dir_.Name(name)) + "\""; };
  const struct {
    std::vector<const char*> entries;
    std::uint32_t lag;
    std::string message;
  } cases[] = {
      {{"five"}, 2, "Done!"},
      {{}, 2, "Done!\nWith warnings:\nThe list of files is empty."},
      {{"five", "none"}, 2,
       "Done!\nWith warnings:\n" + q("none") +
           " names no file.\nAs a file was missing, the second pass read nothing (the series and distributions hold "
           "the first pass alone)."},
      {{"empty"}, 2, "Done!\nWith warnings:\n" + q("empty") + " gave no token."},
      {{"five"}, 6, "Done!\nWith warnings:\n" + q("five") + " has 5 tokens, fewer than the lag of 6: its averages are N/A."},
      {{"OutputAverage.txt"}, 2,
       "Done!\nWith warnings:\n" + q("OutputAverage.txt") + " is a result file of Lexaret, counted as a text."},
  };
  for (const auto& c : cases) {
    TRunSettings settings = settings_;
    settings.OutputStem = dir_.Name("Other");
    settings.LagLength = c.lag;
    settings.FileList.clear();
    for (const char* entry : c.entries) settings.FileList.push_back(dir_.Name(entry));
    EXPECT_EQ(DoneMessage(RunProcessing(settings)), c.message);
  }
  // Many warnings: the first ones, then how many more.
  TRunReport many;
  many.warnings.assign(25, "w");
  EXPECT_EQ(DoneMessage(many, 2), "Done!\nWith warnings:\nw\nw\n... and 23 more.");
}

// The window's list: U+2029 (the editor's Return) is one more break, and
// everything else splits exactly as a list file does.
TEST(FileList, EditorTextSplitsLikeAListFileWithItsParagraphBreak) {
  EXPECT_EQ(SplitEditorFileList(u"a\u2029b\u2029"), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(SplitEditorFileList(u"a\u2029\u2029b"), (std::vector<std::u16string>{u"a", u"", u"b"}));
  EXPECT_EQ(SplitEditorFileList(u"\u2029"), std::vector<std::u16string>{u""});
  EXPECT_EQ(SplitEditorFileList(u"\r\u2029"), (std::vector<std::u16string>{u"", u""}));
  EXPECT_EQ(SplitEditorFileList(u"C\u00A0" u"1\u2028x"), std::vector<std::u16string>{u"C\u00A0" u"1\u2028x"});
  std::mt19937 random(7);
  const char16_t units[] = {u'a', u' ', u'\r', u'\n', u'\0', u'\u00A0', u'\u2028'};
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (std::size_t k = random() % 12; k > 0; --k) text += units[random() % std::size(units)];
    ASSERT_EQ(SplitEditorFileList(text), SplitFileList(text)) << round;
  }
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// Files that change between the passes: the run's observer is told when
// pass 2 starts and whenever a piece of a file has been read, which is where
// these tests change the files under the run's feet.
class ChangingInputTest;
// What a case may do to the files under the run's feet.
struct TChangingInput {
  ChangingInputTest& test;
  void Write(const std::string& name, const std::string& bytes);
  void Append(const std::string& name, const std::string& bytes);
  // A new file of the same name (another identity).
  void Replace(const std::string& name, const std::string& bytes);
  std::filesystem::path Dir() const;
};

class ChangingInputTest : public ProcessingRunTest {
 protected:
  friend struct TChangingInput;
  std::function<void(const TRunProgress&)> onProgress_;
  std::string RunWithObserver() {
    auto forward = [this](const TRunProgress& progress) {
      if (onProgress_) onProgress_(progress);
    };

    const TRunObserver observer = TRunObserver::Of(forward);
    try {
      RunProcessing(settings_, observer);
    } catch (const TError& error) {
      return error.Message();
    }
    return "no error";
  }
};

void TChangingInput::Write(const std::string& name, const std::string& bytes) { test.Write(name, bytes); }
void TChangingInput::Append(const std::string& name, const std::string& bytes) {
  std::ofstream(test.dir_ / name, std::ios::binary | std::ios::app) << bytes;
}
void TChangingInput::Replace(const std::string& name, const std::string& bytes) {
  test.Write(name + ".new", bytes);
  std::filesystem::rename(test.dir_ / (name + ".new"), test.dir_ / name);
}
std::filesystem::path TChangingInput::Dir() const { return test.dir_.Path(); }

// A file that is not in the second pass what it was in the first fails the
// run with its name: the averages would come from one version of it and the
// series and distributions from another. No distribution or averages file is
// written, and earlier ones stay.
TEST_F(ChangingInputTest, AFileChangedBetweenOrDuringThePassesFailsTheRun) {
  const struct {
    const char* name;
    const char* changed;  // the entry that changes
    std::function<void(TChangingInput&)> change;
    bool duringSecondPass;  // else just before it
  } cases[] = {
      {"appended", "one", [](TChangingInput& t) { t.Append("one", " d e"); }, false},
      {"cut", "one", [](TChangingInput& t) { t.Write("one", "a b"); }, false},
      {"spoiled", "one", [](TChangingInput& t) { t.Write("one", "a \xC0\xAF b"); }, false},
      {"replaced", "one", [](TChangingInput& t) { t.Replace("one", "x y z"); }, false},
      {"removed", "one", [](TChangingInput& t) { std::filesystem::remove(t.Dir() / "one"); }, false},
      {"second removed", "two", [](TChangingInput& t) { std::filesystem::remove(t.Dir() / "two"); }, true},
      {"second appended", "two", [](TChangingInput& t) { t.Append("two", " q"); }, true},
  };
  // Replayed or read again, the second pass sees the change.
  for (const bool replay : {true, false})
  for (const auto& c : cases) {
    settings_.ReplayNumbers = replay;
    Write("one", "a b c");
    Write("two", "c d e");
    Write("OutputDistribution.txt", "earlier distribution");
    Write("OutputAverage.txt", "earlier averages");
    settings_.FileList = {dir_.Name("one"), dir_.Name("two")};
    bool changed = false;
    onProgress_ = [&](const TRunProgress& progress) {
      // During: once the second pass is done with the first file.
      const bool now = progress.pass == 2 && (!c.duringSecondPass || progress.entriesDone >= 1);
      if (now && !changed) {
        changed = true;
        TChangingInput input{*this};
        c.change(input);
      }
    };
    EXPECT_EQ(RunWithObserver(), "Cannot read file \"" + test::Shown(dir_ / c.changed) +
                                     "\". The file changed while the run was reading it")
        << c.name << (replay ? "" : ", read again");
    EXPECT_EQ(Result("Distribution.txt"), "earlier distribution") << c.name;
    EXPECT_EQ(Result("Average.txt"), "earlier averages") << c.name;
  }
  // Unchanged, the same run completes.
  Write("one", "a b c");
  Write("two", "c d e");
  onProgress_ = nullptr;
  EXPECT_EQ(RunWithObserver(), "no error");
}

// An entry that names no file in both passes is no change: the second pass
// reads nothing, as it always did.
TEST_F(ChangingInputTest, AnEntryMissingInBothPassesIsNoChange) {
  Write("one", "a b c");
  settings_.FileList = {dir_.Name("one"), dir_.Name("none")};
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) std::filesystem::remove(dir_ / "one");
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) + "2\t2\t2\t1\r\n3\t2\t2\t1\r\n");
  // But an entry that names a file only from the second pass on is one.
  Write("one", "a b c");
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) Write("none.txt", "x");
  };
  EXPECT_EQ(RunWithObserver(), "Cannot read file \"" + test::Shown(dir_ / "none.txt") +
                                   "\". The file changed while the run was reading it");
}

// Two runs on one stem: the second fails at once and writes nothing; the
// first finishes with exactly the files it would have written alone.
TEST_F(ChangingInputTest, ASecondRunOnTheSameStemFailsAndSpoilsNothing) {
  Write("in", "a b c a b c d");
  settings_.FileList = {dir_.Name("in")};
  settings_.OutputStem = dir_.Name("Alone");
  RunProcessing(settings_);
  settings_.OutputStem = dir_.Name("Output");

  std::string secondRun = "not started";
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass != 2 || secondRun != "not started") return;
    TRunSettings second = settings_;
    second.LagLength = 3;
    try {
      RunProcessing(second);
      secondRun = "no error";
    } catch (const TError& error) {
      secondRun = error.Message();
    }
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  EXPECT_EQ(secondRun, "Cannot create file \"" + test::Shown(dir_ / "Output-Series.txt") + "\". " +
                           test::Reason(test::TReason::kHeld));
  for (const char* suffix : {"-Series.txt", "Distribution.txt", "Average.txt"}) {
    EXPECT_EQ(Result(suffix), ReadBytes(dir_ / ("Alone" + std::string(suffix)))) << suffix;
  }
}

// A run keeps the locale it started with, even when the process's locale
// changes while it works (the system announces new regional settings).
TEST_F(ChangingInputTest, ARunKeepsTheLocaleItStartedWith) {
  Write("in", "I \xC4\xB1 a");  // I, dotless ı, a
  settings_.FileList = {dir_.Name("in")};
  settings_.LagLength = 3;
  settings_.CaseSensitive = false;
  TLocaleSettings turkish;
  turkish.turkicCasing = true;
  turkish.decimalSeparator = u',';
  settings_.Locale = std::make_shared<const TLocale>(turkish);
  onProgress_ = [&](const TRunProgress& progress) {
    if (progress.pass == 2) SetProcessLocale(TLocaleSettings{});
  };
  EXPECT_EQ(RunWithObserver(), "no error");
  SetProcessLocale(TLocaleSettings{});
  // I lowers to ı in both passes: two types, one hapax, the comma throughout.
  // (The last digit moves with the incremental sums.)
  EXPECT_EQ(Result("-Series.txt"), std::string(kSeriesHeader) + "3\t2\t1\t0,91829583405449\r\n" +
                                       "4\t2\t1\t0,91829583405449\r\n5\t2\t1\t0,91829583405449\r\n" +
                                       "6\t2\t1\t0,918295834054489\r\n");
  EXPECT_EQ(Result("Average.txt"), std::string(kAverageHeader) + EncodeUtf8(dir_.Name("in")) +
                                       "\t3\t2\t1\t0,91829583405449\r\n");
}

// A stopped run fails like any other: the series keeps the complete lines
// written so far, no distribution or averages file is written, and earlier
// files of those names stay as they were. Stopping is seen at the next
// look, wherever the run is: here, at each report.
TEST_F(ProcessingRunTest, AStoppedRunKeepsItsSeriesAndWritesNothingElse) {
  std::string text;
  for (int k = 0; k < 300000; ++k) text += "w" + std::to_string(k % 1000) + " ";
  Write("long", text);
  settings_.FileList = {dir_.Name("long"), dir_.Name("long")};
  Write("OutputDistribution.txt", "earlier distribution");
  Write("OutputAverage.txt", "earlier averages");
  for (int stopAt : {1, 3, 6}) {
    EXPECT_TRUE(RunStoppedAt(stopAt)) << stopAt;
    const std::string series = Result("-Series.txt");
    EXPECT_EQ(series.rfind(test::kSeriesHeader, 0), 0u);
    EXPECT_EQ(series.substr(series.size() - 2), "\r\n") << stopAt;
    EXPECT_EQ(Result("Distribution.txt"), "earlier distribution");
    EXPECT_EQ(Result("Average.txt"), "earlier averages");
  }
  // A flag that stays down changes nothing.
  TStopFlag never{false};
  RunProcessing(settings_, {}, &never);
  EXPECT_NE(Result("Average.txt"), "earlier averages");
}

// A failure of the window is seen by the reading within a few blocks of
// tokens, and it is the error reported even when the reading fails later:
// it came at an earlier token.
TEST_F(ProcessingRunTest, TheWindowsFailureComesFirstAndEarly) {
  std::string text;
  for (int k = 0; k < 1000000; ++k) text += "w" + std::to_string(k % 5000) + " ";  // about 6.9 MB
  Write("big", text);
  Write("bad", "a \xFF b");
  settings_.FileList = {dir_.Name("big"), dir_.Name("bad")};
  settings_.LagLength = 0;
  std::uint64_t bytesRead = 0;
  auto observe = [&](const TRunProgress& progress) { bytesRead = progress.bytesRead; };
  try {
    RunProcessing(settings_, TRunObserver::Of(observe));
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Floating point division by zero");
  }
  // The first piece (1 MB) holds far more tokens than the pipe takes ahead.
  EXPECT_LE(bytesRead, 2u << 20);
}

// Every token delivered before a stop is counted: a stopped run's series is
// the series of the text up to the token where the stop was seen, whatever
// the threads did meanwhile. The stop set at the report of 2^20 tokens is
// seen 2^16 tokens later.
TEST_F(ProcessingRunTest, AStoppedRunCountsEveryTokenDeliveredBeforeTheStop) {
  std::string text = "start ";  // no token of interest ends a piece of the file
  for (int k = 0; k < 1200000; ++k) text += "w" + std::to_string(k % 7) + " ";
  Write("long", text);
  settings_.FileList = {dir_.Name("long")};
  settings_.LagLength = 1;
  TStopFlag stop{false};
  auto observe = [&](const TRunProgress& progress) {
    if (progress.tokens == (1u << 20)) stop = true;
  };
  try {
    RunProcessing(settings_, TRunObserver::Of(observe), &stop);
    FAIL();
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
  }
  const std::string series = Result("-Series.txt");
  const std::size_t lastLine = series.rfind("\r\n", series.size() - 3) + 2;
  EXPECT_EQ(series.substr(lastLine, series.find('\t', lastLine) - lastLine), std::to_string((1 << 20) + (1 << 16)));
  EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), 1 + (1 << 20) + (1 << 16));
}

// Stop is looked at while a file's UTF-8 is checked, piece by piece, and
// the check is reported as such.
TEST_F(ProcessingRunTest, StopIsSeenWhileAFileIsChecked) {
  Write("big", std::string(5u << 20, 'a'));
  settings_.FileList = {dir_.Name("big")};
  TStopFlag stop{false};
  int checkedPieces = 0;
  auto observe = [&](const TRunProgress& progress) {
    if (progress.checking && ++checkedPieces == 2) stop = true;
  };
  try {
    RunProcessing(settings_, TRunObserver::Of(observe), &stop);
    FAIL();
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
  }
  EXPECT_EQ(checkedPieces, 2);
  EXPECT_EQ(Result("-Series.txt"), kSeriesHeader);
}

// A stop during the final writes leaves the earlier files of those names
// and nothing aside; a stop set after the last write changes nothing.
TEST_F(ProcessingRunTest, StopDuringTheFinalWritesKeepsTheEarlierFiles) {
  Write("in", "a b c a");
  settings_.FileList = {dir_.Name("in")};
  Write("OutputDistribution.txt", "earlier distribution");
  Write("OutputAverage.txt", "earlier averages");
  TStopFlag stop{false};
  auto observe = [&](const TRunProgress& progress) {
    if (progress.writing) stop = true;
  };
  try {
    RunProcessing(settings_, TRunObserver::Of(observe), &stop);
    FAIL();
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
  }
  EXPECT_EQ(Result("Distribution.txt"), "earlier distribution");
  EXPECT_EQ(Result("Average.txt"), "earlier averages");
  EXPECT_FALSE(Exists("Distribution.txt.lexaret-partial"));
  EXPECT_FALSE(Exists("Average.txt.lexaret-partial"));
}

// What a run killed while writing left aside is replaced or removed by the
// next run on the same stem.
// What a killed run leaves aside (empty, or begun as its result file is)
// goes; anything else under a name aside is the user's, and the run
// refuses to start, naming it, before it touches any file.
TEST_F(ProcessingRunTest, OnlyWhatAKilledRunLeftAsideIsRemoved) {
  Write("in", "a b c a");
  settings_.FileList = {dir_.Name("in")};
  Write("OutputDistribution.txt.lexaret-partial", "Number of Types Distribution\r\n1\t2");
  Write("OutputAverage.txt.lexaret-partial", "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tAve");
  RunProcessing(settings_);
  EXPECT_FALSE(Exists("Distribution.txt.lexaret-partial"));
  EXPECT_FALSE(Exists("Average.txt.lexaret-partial"));
  EXPECT_EQ(Result("Average.txt").substr(0, 3), "\xEF\xBB\xBF");
  Write("OutputAverage.txt.lexaret-partial", "");
  RunProcessing(settings_);
  EXPECT_FALSE(Exists("Average.txt.lexaret-partial"));

  std::filesystem::remove(dir_ / "Output-Series.txt");
  const std::string averages = Result("Average.txt");
  const std::filesystem::path aside = dir_ / "OutputAverage.txt.lexaret-partial";
  const struct {
    const char* name;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"a user's file", [&] { Write("OutputAverage.txt.lexaret-partial", "my notes"); }, kReasonFileInTheWay},
      {"a folder", [&] { std::filesystem::create_directory(aside); }, kReasonFolderInTheWay},
      {"a link to a user's file",
       [&] {
         Write("notes", "my notes");
         std::filesystem::create_symlink(dir_ / "notes", aside);
       },
       kReasonLinkInTheWay},
      {"a dangling link", [&] { std::filesystem::create_symlink(dir_ / "nowhere", aside); }, kReasonLinkInTheWay},
      {"this run's input", [&] { settings_.FileList.push_back(aside.u16string()); Write("OutputAverage.txt.lexaret-partial", "File Name\tNumber Of Tokens\t"); },
       kReasonAlsoInput},
  };
  for (const auto& c : cases) {
    try {
      c.make();
    } catch (const std::filesystem::filesystem_error&) {
      continue;  // a system without links (Windows under wine)
    }
    EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(aside) + "\". " + c.reason) << c.name;
    EXPECT_FALSE(Exists("-Series.txt")) << c.name;  // nothing created
    EXPECT_EQ(Result("Average.txt"), averages) << c.name;
    EXPECT_TRUE(std::filesystem::is_symlink(aside) || std::filesystem::exists(aside)) << c.name;
    if (std::filesystem::exists(dir_ / "notes")) {
      EXPECT_EQ(ReadBytes(dir_ / "notes"), "my notes") << c.name;
    }
    std::filesystem::remove(aside);
    std::filesystem::remove(dir_ / "notes");
    settings_.FileList = {dir_.Name("in")};
  }
}

// The work a run promises at its start is the work it does: each file
// read in each pass, the second pass only when every entry names a file.
TEST_F(ProcessingRunTest, ProgressCountsTheBytesOfBothPasses) {
  Write("one", "a b c");
  Write("two", "d e");
  for (const bool missing : {false, true}) {
    settings_.FileList = {dir_.Name("one"), dir_.Name("two")};
    if (missing) settings_.FileList.push_back(dir_.Name("none"));
    TRunProgress last;
    std::uint64_t tokensAtTheSecondPass = 0;
    auto observe = [&](const TRunProgress& progress) {
      if (progress.pass == 2 && last.pass == 1) tokensAtTheSecondPass = progress.tokens;
      last = progress;
    };
    RunProcessing(settings_, TRunObserver::Of(observe));
    EXPECT_EQ(tokensAtTheSecondPass, 5u);  // exact, though fewer than 2^20
    EXPECT_EQ(last.bytesTotal, missing ? 8u : 16u);
    EXPECT_EQ(last.bytesDone, last.bytesTotal);
    EXPECT_TRUE(last.writing);
  }
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// The second pass replays the first pass's word numbers, from memory or
// from the file past the memory's bound: the same result files either way,
// no byte read twice, and the numbers' file gone however the run ends.
class ReplayTest : public test::TRunFixture {};

TEST_F(ReplayTest, NumbersFromMemoryOrFileGiveTheSameFiles) {
  std::string text;
  for (std::uint64_t k = 0; k < 200000; ++k) text += "w" + std::to_string((k * 7919) % 5003) + (k % 9 == 0 ? "\n" : " ");
  Write("a.txt", text);
  Write("b.txt", "x y z x\n");
  settings_.FileList = {dir_.Name("a.txt"), dir_.Name("b.txt"), dir_.Name("a.txt")};
  settings_.LagLength = 50;
  settings_.OutputEvery = 7;
  settings_.Measures = kAllMeasures;
  std::uint64_t readInTheSecondPass = 1;
  auto observe = [&](const TRunProgress& progress) {
    static std::uint64_t readAtTheSecondPass = 0;
    if (progress.pass == 1) readAtTheSecondPass = progress.bytesRead;
    if (progress.pass == 2) readInTheSecondPass = progress.bytesRead - readAtTheSecondPass;
  };
  RunProcessing(settings_, TRunObserver::Of(observe));
  EXPECT_EQ(readInTheSecondPass, 0u);
  std::vector<std::string> inMemory;
  for (const char* suffix : {"-Series.txt", "Distribution.txt", "Average.txt", "-Measures.txt", "-MeasureMeans.txt"}) {
    inMemory.push_back(Result(suffix));
  }
  // A file of the name earlier versions gave the numbers is the user's.
  Write("Output.lexaret-numbers", "the user's own");
  settings_.NumbersInMemory = 0;
  // The inputs, the five results and the user's file; anything else in the
  // folder while the numbers are replayed must be out of every other
  // program's reach (POSIX: there is nothing else; Windows: a file no
  // other handle may open).
  const std::set<std::string> known = {"a.txt", "b.txt", "Output-Series.txt", "OutputDistribution.txt",
                                       "OutputAverage.txt", "Output-Measures.txt", "Output-MeasureMeans.txt",
                                       "Output-PerText.txt", "Output-Settings.txt", "Output.lexaret-numbers"};
  std::size_t knownInFolder = 0, openableOthers = 0;
  auto countFiles = [&](const TRunProgress& progress) {
    if (progress.pass != 2) return;
    knownInFolder = openableOthers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      if (known.count(entry.path().filename().string()) != 0) {
        ++knownInFolder;
        continue;
      }
      try {
        TInputFile file(entry.path().u16string());
        ++openableOthers;
      } catch (const TError&) {
      }
    }
  };
  RunProcessing(settings_, TRunObserver::Of(countFiles));
  std::size_t k = 0;
  for (const char* suffix : {"-Series.txt", "Distribution.txt", "Average.txt", "-Measures.txt", "-MeasureMeans.txt"}) {
    EXPECT_EQ(Result(suffix), inMemory[k++]) << suffix;
  }
  EXPECT_EQ(knownInFolder, known.size());
  EXPECT_EQ(openableOthers, 0u);
  EXPECT_EQ(Result(".lexaret-numbers"), "the user's own");
  // The files read again instead give the same files.
  settings_.ReplayNumbers = false;
  RunProcessing(settings_);
  k = 0;
  for (const char* suffix : {"-Series.txt", "Distribution.txt", "Average.txt", "-Measures.txt", "-MeasureMeans.txt"}) {
    EXPECT_EQ(Result(suffix), inMemory[k++]) << suffix << ", read again";
  }
  settings_.ReplayNumbers = true;

  // Stopped in the second pass, or failed in the first: gone too.
  TStopFlag stop{false};
  auto stopInTheSecondPass = [&](const TRunProgress& progress) {
    if (progress.pass == 2) stop = true;
  };
  try {
    RunProcessing(settings_, TRunObserver::Of(stopInTheSecondPass), &stop);
    ADD_FAILURE() << "not stopped";
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
  }
  Write("c.txt", "a \xFF b");
  settings_.FileList.push_back(dir_.Name("c.txt"));
  EXPECT_NE(RunError(), "no error");
  EXPECT_EQ(Result(".lexaret-numbers"), "the user's own");
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// The six result files of a run with measures whose stem is "Output".
std::vector<std::string> AllResults(const test::TTempDir& dir) {
  std::vector<std::string> results;
  for (const char* suffix : {"-Series.txt", "-Measures.txt", "-MeasureMeans.txt", "-PerText.txt", "Average.txt",
                             "Distribution.txt"}) {
    results.push_back(test::ReadBytes(dir / (std::string("Output") + suffix)));
  }
  return results;
}

// A file of several megabytes is scanned on worker threads: every result
// file is the same bytes on one thread and on several, both ways of the
// second pass, with every measure, and a small file between the large ones.
TEST_F(ProcessingRunTest, EveryThreadCountWritesTheSameFiles) {
  std::mt19937 random(42);
  std::string large;
  for (int k = 0; k < 500000; ++k) {
    // A vocabulary that keeps growing, as real text's does.
    large += "w" + std::to_string(random() % (1000 + k / 10)) + (k % 13 == 0 ? "\r\n" : " ");
  }
  Write("large1", large);
  Write("small", "a b a c");
  Write("large2", large.substr(large.size() / 3) + large.substr(0, large.size() / 3));
  settings_.FileList = {dir_.Name("large1"), dir_.Name("small"), dir_.Name("large2")};
  settings_.LagLength = 50;
  settings_.OutputEvery = 3;
  settings_.Measures = kAllMeasures;
  std::vector<std::string> expected;
  for (const bool replay : {true, false}) {
    for (const unsigned threads : {1u, 4u, 0u}) {
      settings_.Threads = threads;
      settings_.ReplayNumbers = replay;
      RunProcessing(settings_);
      if (expected.empty()) {
        expected = AllResults(dir_);
        for (const std::string& bytes : expected) ASSERT_GT(bytes.size(), 100u);
      } else {
        EXPECT_TRUE(AllResults(dir_) == expected) << "threads " << threads << " replay " << replay;
      }
    }
  }
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// Many small files are read ahead of their turn on the run's threads: the
// same files as on one thread, with entries that name no file, an empty
// file, a file of several pieces among them; and a file that cannot be read
// fails the run at its turn with its own message, the series as far as the
// files before it, as on one thread.
TEST_F(ProcessingRunTest, SmallFilesReadAheadGiveWhatOneThreadGives) {
  std::mt19937 random(9);
  std::vector<std::u16string> list;
  for (int k = 0; k < 700; ++k) {
    const std::string name = "t" + std::to_string(k);
    std::string text;
    for (int w = 0; w < 1 + static_cast<int>(random() % 20); ++w) text += "w" + std::to_string(random() % 300) + " ";
    if (k == 10) text.clear();
    if (k != 20) Write(name, text);  // 20 names no file
    list.push_back(dir_.Name(name));
  }
  std::string large;
  for (int k = 0; k < 300000; ++k) large += "v" + std::to_string(random() % 5000) + " ";
  Write("large", large);
  list.insert(list.begin() + 350, dir_.Name("large"));
  settings_.FileList = list;
  settings_.LagLength = 5;
  settings_.OutputEvery = 7;
  settings_.Measures = kAllMeasures;
  // 20 names no file: the run reads everything once, and writes its files.
  std::vector<std::string> expected;
  for (const unsigned threads : {1u, 4u}) {
    settings_.Threads = threads;
    const TRunReport report = RunProcessing(settings_);
    ASSERT_FALSE(report.warnings.empty());
    if (expected.empty()) {
      expected = AllResults(dir_);
    } else {
      EXPECT_TRUE(AllResults(dir_) == expected);
    }
  }
  // A bad byte in a file past the large one.
  Write("t600", "good \xFF bad");
  std::string series, shown;
  for (const unsigned threads : {1u, 4u}) {
    settings_.Threads = threads;
    std::string message;
    try {
      RunProcessing(settings_);
    } catch (const TError& error) {
      message = ErrorForDisplay(error);
    }
    EXPECT_NE(message.find("t600"), std::string::npos) << message;
    if (threads == 1) {
      series = Result("-Series.txt");
      shown = message;
    } else {
      EXPECT_EQ(message, shown);
      EXPECT_TRUE(Result("-Series.txt") == series);
    }
  }
}

}  // namespace
}  // namespace lexaret
