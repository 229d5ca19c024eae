/*
 * Checks a histogram and the rounding that picks its bins: a value times the constructor's 100
 * goes to the nearest whole bin, ties to even. The output is compared as two lines, bin labels and
 * counts, with a tab after every entry.
 */
#include "stats/Resample.h"

#include <gtest/gtest.h>

namespace lexaret {
namespace {

std::vector<std::string> Output(const TIntervals& intervals) {
  std::vector<std::string> lines;
  intervals.GetOutput(lines, ".");
  return lines;
}

TEST(Resample, BinsRoundTiesToEven) {
  TIntervals entropy(100);
  // Eighths are exact in binary, so both products are true ties.
  entropy.PridejKDistribuci(1.0 / 8, 1);  // 12.5 -> 12
  entropy.PridejKDistribuci(3.0 / 8, 2);  // 37.5 -> 38
  auto lines = Output(entropy);
  ASSERT_EQ(lines.size(), 2u);
  std::string counts;
  // Bins run from 0 to the highest one filled, 39 here, with empty ones shown as 0.
  for (int k = 0; k <= 38; ++k) counts += (k == 12 ? "1" : k == 38 ? "2" : "0") + std::string("\t");
  EXPECT_EQ(lines[1], counts);
  EXPECT_EQ(lines[0].substr(0, 20), "0\t0.01\t0.02\t0.03\t0.0");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 10), "0.37\t0.38\t");
}

TEST(Resample, NegativeBinsComeFirst) {
  TIntervals intervals(100);
  intervals.PridejKDistribuci(-0.02, 1);
  // Bin -1 is listed though empty; bin 0 appears only once something falls there.
  EXPECT_EQ(Output(intervals), (std::vector<std::string>{"-0.02\t-0.01\t", "1\t0\t"}));
  intervals.PridejKDistribuci(0, 1);
  EXPECT_EQ(Output(intervals), (std::vector<std::string>{"-0.02\t-0.01\t0\t", "1\t0\t1\t"}));
  intervals.Clear();
  EXPECT_EQ(Output(intervals), (std::vector<std::string>{"", ""}));
}

TEST(Resample, RoundTiesToEven) {
  EXPECT_EQ(RoundTiesToEven(0.5), 0);
  EXPECT_EQ(RoundTiesToEven(1.5), 2);
  EXPECT_EQ(RoundTiesToEven(2.5), 2);
  EXPECT_EQ(RoundTiesToEven(-2.5), -2);
  EXPECT_EQ(RoundTiesToEven(2.4999999), 2);
  // Beyond 2^53 every double is already whole and must come back unchanged.
  EXPECT_EQ(RoundTiesToEven(1e17), 1e17);
}

}  // namespace
}  // namespace lexaret
