// The measures' two files follow the rules of the three: written only when
// a measure is chosen (and then never touching the three), refused when they
// are also an input, the means file written whole at the run's end and the
// measures file kept with its whole lines when a run is stopped.
#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"
#include "run/RunFixture.h"

namespace lexaret {
namespace {

using test::ReadBytes;

class MeasuresRunTest : public test::TRunFixture {};

// Lag 2 over "a b a" and "c", two entries: the measures lines stand beside
// the series lines, and each entry has its means, N/A where no window of
// its own counts.
TEST_F(MeasuresRunTest, ChosenMeasuresGetTheirTwoFiles) {
  Write("one.txt", "a b a");
  Write("two.txt", "c");
  settings_.FileList = {dir_.Name("one.txt"), dir_.Name("two.txt")};
  RunProcessing(settings_);
  const std::string series = Result("-Series.txt"), distribution = Result("Distribution.txt"),
                    averages = Result("Average.txt");
  EXPECT_FALSE(Exists("-Measures.txt"));
  EXPECT_FALSE(Exists("-MeasureMeans.txt"));
  EXPECT_FALSE(Exists("-PerText.txt"));

  // Chosen in another order than the table's: the files keep the table's.
  std::string unknown;
  ASSERT_TRUE(ParseMeasureList("yule,ttr,michea", settings_.Measures, unknown));
  RunProcessing(settings_);
  EXPECT_EQ(Result("-Series.txt"), series);
  EXPECT_EQ(Result("Distribution.txt"), distribution);
  EXPECT_EQ(Result("Average.txt"), averages);
  // Windows "a b", "b a", then across the join "a c", "c a", "a b", "b a", "a c".
  EXPECT_EQ(Result("-Measures.txt"),
            "Number of Tokens\tType-Token Ratio\tMich\xC3\xA9" "a's M\tYule's K\r\n"
            "2\t1\tN/A\t0\r\n3\t1\tN/A\t0\r\n4\t1\tN/A\t0\r\n5\t1\tN/A\t0\r\n6\t1\tN/A\t0\r\n"
            "7\t1\tN/A\t0\r\n8\t1\tN/A\t0\r\n");
  EXPECT_EQ(Result("-MeasureMeans.txt"),
            "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tType-Token Ratio\tMich\xC3\xA9" "a's M\tYule's K\r\n" +
                EncodeUtf8(dir_.Name("one.txt")) + "\t3\t1\tN/A\t0\r\n" + EncodeUtf8(dir_.Name("two.txt")) +
                "\t1\tN/A\tN/A\tN/A\r\n");
  // Each text whole: "a b a" has N = 3, V = 2, V2 = 1, S2 = 5; "c" N = V = 1.
  EXPECT_EQ(Result("-PerText.txt"),
            "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tType-Token Ratio\tMich\xC3\xA9" "a's M\tYule's K\r\n" +
                EncodeUtf8(dir_.Name("one.txt")) + "\t3\t0.666666666666667\t2\t2222.22222222222\r\n" +
                EncodeUtf8(dir_.Name("two.txt")) + "\t1\t1\tN/A\t0\r\n");
}

// MTLD and MSTTR alone: the per-text file only, with their columns; with
// measures along the window too, after theirs.
TEST_F(MeasuresRunTest, TheMeasuresOfATextsOrderGoToThePerTextFile) {
  Write("one.txt", "a b a c a b d a b a c a b a a b c d e a b");
  Write("two.txt", "x");
  settings_.FileList = {dir_.Name("one.txt"), dir_.Name("two.txt")};
  settings_.LagLength = 5;
  settings_.MeasureOptions.order = TOrderSet::Of(TOrderMeasure::kMtld) |
                                   TOrderSet::Of(TOrderMeasure::kMsttr);
  RunProcessing(settings_);
  EXPECT_FALSE(Exists("-Measures.txt"));
  EXPECT_FALSE(Exists("-MeasureMeans.txt"));
  // MSTTR over segments of the lag (5): 4 whole ones; "x" has none, and no
  // factor of its own (one token, TTR 1).
  const std::string one = EncodeUtf8(dir_.Name("one.txt")), two = EncodeUtf8(dir_.Name("two.txt"));
  EXPECT_EQ(Result("-PerText.txt"), "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tMTLD\tMSTTR\r\n" + one +
                                        "\t21\t4.90997409326425\t0.7\r\n" + two + "\t1\tN/A\tN/A\r\n");
  settings_.Measures = TMeasureSet::Of(TMeasure::kTtr);
  settings_.MeasureOptions.segment = 7;
  settings_.MeasureOptions.mtldOptions.tokensOverFactors = true;
  RunProcessing(settings_);
  const std::string perText = Result("-PerText.txt");
  EXPECT_EQ(perText.substr(0, perText.find("\r\n")),
            "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tType-Token Ratio\tMTLD\tMSTTR");
  EXPECT_NE(perText.find(one + "\t21\t0.238095238095238\t"), std::string::npos) << perText;
}

// Without measures a run neither writes nor touches the measures' files;
// with them, an input that is one of them is refused before anything is
// touched.
TEST_F(MeasuresRunTest, TheMeasuresFilesAreResultsOnlyWhenChosen) {
  Write("in.txt", "a b c");
  Write("Output-Measures.txt", "the user's own measures");
  Write("Output-MeasureMeans.txt", "the user's own means");
  const auto before = std::filesystem::last_write_time(dir_ / "Output-Measures.txt");
  settings_.FileList = {dir_.Name("in.txt"), dir_.Name("Output-Measures.txt")};
  RunProcessing(settings_);  // an input like any other
  EXPECT_EQ(ReadBytes(dir_ / "Output-Measures.txt"), "the user's own measures");
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "Output-Measures.txt"), before);
  EXPECT_EQ(ReadBytes(dir_ / "Output-MeasureMeans.txt"), "the user's own means");

  settings_.Measures = kAllMeasures;
  for (const char* result : {"Output-Measures.txt", "Output-MeasureMeans.txt"}) {
    settings_.FileList = {dir_.Name("in.txt"), dir_.Name(result)};
    std::filesystem::remove(dir_ / "Output-Series.txt");
    EXPECT_EQ(RunError(), "Cannot create file \"" + test::Shown(dir_ / result) +
                              "\". It is also an input file of this run");
    EXPECT_EQ(ReadBytes(dir_ / "Output-Measures.txt"), "the user's own measures");
    EXPECT_EQ(ReadBytes(dir_ / "Output-MeasureMeans.txt"), "the user's own means");
    EXPECT_FALSE(Exists("-Series.txt")) << result;
  }
}

// Stopped at any point, a run keeps the measures file with whole lines, as
// the series file, and leaves an earlier means file as it was.
TEST_F(MeasuresRunTest, AStoppedRunKeepsItsMeasuresLinesAndTheEarlierMeans) {
  std::string text;
  for (int k = 0; k < 300000; ++k) text += "w" + std::to_string(k % 1000) + " ";
  Write("long", text);
  settings_.FileList = {dir_.Name("long")};
  settings_.Measures = kAllMeasures;
  settings_.LagLength = 50;
  Write("Output-MeasureMeans.txt", "earlier means");
  Write("Output-MeasureMeans.txt.lexaret-partial", "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tType");  // a killed run's
  for (int stopAt : {1, 3, 5}) {
    EXPECT_TRUE(RunStoppedAt(stopAt)) << stopAt;
    const std::string measures = Result("-Measures.txt");
    EXPECT_EQ(measures.rfind("Number of Tokens\tType-Token Ratio", 0), 0u);
    EXPECT_EQ(measures.substr(measures.size() - 2), "\r\n") << stopAt;
    EXPECT_EQ(Result("-MeasureMeans.txt"), "earlier means");
    EXPECT_FALSE(Exists("-MeasureMeans.txt.lexaret-partial"));
  }
}

}  // namespace
}  // namespace lexaret

#include <random>

#include "run/MeasuresText.h"
#include "stats/RandomWindowCounts.h"

namespace lexaret {
namespace {

// A measures line whose texts come from the tables of texts kept by their
// inputs is the line made afresh: for windows that come back and for the
// many that share a table's place with others.
TEST(MeasuresText, TextsKeptByTheirInputsAreTheTextsMadeAfresh) {
  const std::vector<TWindowCounts> windows = test::RandomWindowCounts(60000, 11);
  TMeasuresText kept(100, kAllMeasures, ProcessLocale(), kHddSample);
  std::vector<char> record(kept.RecordBytes()), line(kept.LongestText() + 64), fresh(line.size());
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < windows.size(); k += round + 1) {
      TMeasuresText::Put(record.data(), k, windows[k]);
      const char* end = kept.Text(record.data(), line.data());
      TMeasuresText afresh(100, kAllMeasures, ProcessLocale(), kHddSample);
      const char* freshEnd = afresh.Text(record.data(), fresh.data());
      ASSERT_EQ(std::string(static_cast<const char*>(line.data()), end),
                std::string(static_cast<const char*>(fresh.data()), freshEnd))
          << k;
    }
  }
}

}  // namespace
}  // namespace lexaret
