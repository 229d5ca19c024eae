// The size of a run's growing files, told before it starts.
#include "run/OutputProjection.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lexaret {
namespace {

TEST(OutputProjection, GrowsWithTheTextsAndTheMeasuresAndShrinksWithOutputEvery) {
  test::TTempDir dir;
  test::WriteBytes(dir / "a.txt", std::string(600000, 'a'));  // about 100,000 tokens
  test::WriteBytes(dir / "b.txt", std::string(600000, 'b'));
  TRunSettings settings;
  settings.FileList = {dir.Name("a.txt"), dir.Name("b.txt"), dir.Name("missing.txt")};
  settings.OutputStem = (dir / "out").u16string();
  settings.LagLength = 100;
  settings.OutputEvery = 1;
  const TOutputProjection plain = ProjectOutput(settings);
  // 1,200,000 bytes at six a token give 200,000; the missing entry adds nothing.
  EXPECT_EQ(plain.tokens, 200000u);
  // 400,000 lines of a 7-digit token and about 30 bytes more.
  EXPECT_GT(plain.seriesBytes, 400000u * 30);
  EXPECT_LT(plain.seriesBytes, 400000u * 45);
  EXPECT_EQ(plain.measuresBytes, 0u);
  // The same from the bytes a run's start found, as lexaret-batch projects it.
  const TOutputProjection ofBytes = ProjectOutputOfBytes(settings, 1200000);
  EXPECT_EQ(ofBytes.tokens, plain.tokens);
  EXPECT_EQ(ofBytes.seriesBytes, plain.seriesBytes);
  // A folder gives its texts, as the run reads them.
  TRunSettings folder = settings;
  // The folder holds just the two texts, since projecting writes no result files, so the total
  // must match.
  folder.FileList = {dir.Name("")};
  EXPECT_EQ(ProjectOutput(folder).tokens, plain.tokens);
  std::string unknown;
  // Fills settings.Measures in place, so every projection below counts the measures too.
  ASSERT_TRUE(ParseMeasureList("all", settings.Measures, unknown));
  const TOutputProjection all = ProjectOutput(settings);
  // Asks for over 6.3 times the series' bytes; multiplying first keeps the division from losing a
  // fraction.
  EXPECT_GT(all.measuresBytes, 19 * plain.seriesBytes / 3);
  settings.OutputEvery = 1000;
  // A thousandth of the lines should be written; 900 leaves room for rounding.
  EXPECT_LT(ProjectOutput(settings).Total() * 900, all.Total());
  // Zero means no window lines at all, and the projection leaves out the header a run still
  // writes.
  settings.OutputEvery = 0;
  EXPECT_EQ(ProjectOutput(settings).Total(), 0u);
}

TEST(OutputProjection, WarnsAboveTheLimitAndAboveTheFreeSpace) {
  TOutputProjection p;
  // 6,000,000,000 tokens at six bytes are the 36 GB of text in the message, and 30 + 7 GB of files
  // its 37 GB.
  p.tokens = 6000000000;
  p.seriesBytes = 30000000000;
  p.measuresBytes = 7000000000;
  EXPECT_EQ(HugeOutputWarning(p),
            "The series and measures files will take about 37 GB (a line for each window written, of 36 GB of text, "
            "read twice). A larger output every, fewer measures or fewer texts make them smaller.");
  p.freeBytes = 20000000000;
  EXPECT_NE(HugeOutputWarning(p).find(", more than the 20 GB free in the results' folder."), std::string::npos);
  // The fields are tokens, series, measures and free bytes: 40,000 needed against 30,000 free
  // warns however small the output, and with no measures the message names the series file alone.
  const TOutputProjection small{1000, 40000, 0, 30000};
  EXPECT_NE(HugeOutputWarning(small).find("The series file will take about 40 kB"), std::string::npos);
  const TOutputProjection fits{1000, 40000, 0, 1000000};
  EXPECT_EQ(HugeOutputWarning(fits), "");
  // Units step by 1000: zero still reads as 1 kB, 1.499 rounds to 1.5, and 420 shows no decimal.
  for (const auto& [bytes, text] : std::vector<std::pair<std::uint64_t, std::string>>{
           {0, "about 1 kB"}, {1499, "about 1.5 kB"}, {420000000, "about 420 MB"}, {1234567890, "about 1.2 GB"}}) {
    EXPECT_EQ(AboutBytes(bytes), text);
  }
}

}  // namespace
}  // namespace lexaret
