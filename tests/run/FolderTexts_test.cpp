// A folder's texts leave out the result files of earlier runs. Only a file
// named as a result file is opened to see whether it is one; a result file
// under another name is read as a text, and the run says so.
#include "run/FolderTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "run/ProcessingRun.h"
#include "platform/Utf8.h"
#include "run/RunFiles.h"

namespace lexaret {
namespace {

TEST(FolderTexts, ResultFilesByTheirNamesAndFirstBytes) {
  struct TCase {
    const char16_t* name;
    bool named;
  } cases[] = {
      {u"run-Series.txt", true},   {u"runDistribution.txt", true}, {u"runAverage.txt", true},
      {u"r-Measures.txt", true},   {u"r-MeasureMeans.txt", true},  {u"r-PerText.txt", true},
      {u"r-Settings.txt", true},   {u"r-Warnings.txt", true},      {u"r-Figure.txt", true},
      {u"rMeasuresAverage.txt", true}, {u"R-SERIES.TXT", true},    {u"series.txt", false},
      {u"Series.txt.bak", false},  {u"notes.txt", false},          {u"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(NamedLikeAResultFile(c.name), c.named) << EncodeUtf8(c.name);

  test::TTempDir dir;
  const std::string series = "Number of Tokens\tNumber of Types\tNumber of Hapax\tEntropy\r\n1\t1\t1\t0\r\n";
  test::WriteBytes(dir / "a.txt", "some words here");
  test::WriteBytes(dir / "old-Series.txt", series);
  test::WriteBytes(dir / "b-Series.txt", "a text that only has such a name");
  test::WriteBytes(dir / "renamed.txt", series);
  const std::optional<TFolderTexts> folder = TextsOfFolder(dir.Name(""), false);
  ASSERT_TRUE(folder);
  std::vector<std::u16string> leaves;
  for (const std::u16string& text : folder->texts) leaves.push_back(text.substr(text.find_last_of(u"/\\") + 1));
  std::sort(leaves.begin(), leaves.end());
  EXPECT_EQ(leaves, (std::vector<std::u16string>{u"a.txt", u"b-Series.txt", u"renamed.txt"}));
  ASSERT_EQ(folder->warnings.size(), 1u);
  EXPECT_NE(folder->warnings[0].find("old-Series.txt\" is a result file of Lexaret: left out."), std::string::npos);

  // The renamed one is read, and named among the run's warnings.
  TRunSettings settings;
  settings.FileList = folder->texts;
  settings.OutputStem = dir.Name("out/r");
  std::filesystem::create_directories(dir / "out");
  settings.LagLength = 2;
  const TRunReport report = RunProcessing(settings);
  EXPECT_TRUE(std::any_of(report.warnings.begin(), report.warnings.end(), [](const std::string& warning) {
    return warning.find("renamed.txt\" is a result file of Lexaret, counted as a text.") != std::string::npos;
  }));
}

}  // namespace
}  // namespace lexaret
