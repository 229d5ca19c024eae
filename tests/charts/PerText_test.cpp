// The per-text view's scene: each text a line with its name and a dot per
// result set, sorted by the first set's values or in the list's order;
// texts without a value listed as N/A; a per-text file with a field that
// is no number refused, naming the row.
#include "charts/PerText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <gtest/gtest.h>

#include "platform/Error.h"

namespace lexaret {
namespace {

const std::vector<std::vector<std::string>> kRows = {
    {"File Name", "Number Of Tokens", "MTLD", "vocd-D"},
    {"/texts/Genesis.txt", "38315", "37.38", "68.54"},
    {"C:\\texts\\Jude.txt", "609", "84.23", "96.54"},
    {"/texts/Short.txt", "20", "N/A", "N/A"},
    {"/texts/Mark.txt", "15182", "48.79", "71.99"},
};

// Where the scene writes `name`: its baseline's height, or NaN.
double LineOf(const TScene& scene, const std::string& name) {
  for (const TScene::TText& text : scene.texts) {
    if (text.text == name) return text.at.y;
  }
  return std::nan("");
}

TEST(PerText, RowsBecomeNamedValues) {
  const TPerTextSet set = PerTextFromRows(kRows, "kjv");
  ASSERT_EQ(set.columns, (std::vector<std::string>{"MTLD", "vocd-D"}));
  ASSERT_EQ(set.rows.size(), 4u);
  EXPECT_EQ(set.rows[0].name, "Genesis.txt");
  EXPECT_EQ(set.rows[1].name, "Jude.txt");
  EXPECT_EQ(set.rows[1].values[1], 96.54);
  EXPECT_TRUE(std::isnan(set.rows[2].values[0]));

  std::vector<std::vector<std::string>> bad = kRows;
  bad[3][2] = "many";
  try {
    PerTextFromRows(bad, "kjv");
    FAIL() << "a field that is no number was read";
  } catch (const TError& error) {
    EXPECT_NE(error.Message().find("Row 4"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("\"many\""), std::string::npos) << error.Message();
  }
}

TEST(PerText, SortedOrInTheListsOrder) {
  const std::vector<TPerTextSet> sets = {PerTextFromRows(kRows, "kjv")};
  const TScene sorted = BuildPerTextScene(sets, "MTLD", true, 600, 400);
  // Largest first; a text without a value last, said so.
  EXPECT_LT(LineOf(sorted, "Jude.txt"), LineOf(sorted, "Mark.txt"));
  EXPECT_LT(LineOf(sorted, "Mark.txt"), LineOf(sorted, "Genesis.txt"));
  EXPECT_LT(LineOf(sorted, "Genesis.txt"), LineOf(sorted, "Short.txt  N/A"));
  const TScene listed = BuildPerTextScene(sets, "MTLD", false, 600, 400);
  EXPECT_LT(LineOf(listed, "Genesis.txt"), LineOf(listed, "Jude.txt"));
  EXPECT_LT(LineOf(listed, "Jude.txt"), LineOf(listed, "Short.txt  N/A"));
  EXPECT_LT(LineOf(listed, "Short.txt  N/A"), LineOf(listed, "Mark.txt"));
  // Three dots (the texts with a value), each inside the chart.
  std::size_t dots = 0;
  for (const TScene::TRect& r : sorted.rects) {
    if (r.width < 10 && r.height < 10) {
      ++dots;
      EXPECT_GT(r.x, 0);
      EXPECT_LT(r.x + r.width, 600);
    }
  }
  EXPECT_EQ(dots, 3u);
}

TEST(PerText, SeveralSetsSideBySideAndManyTexts) {
  std::vector<std::vector<std::string>> other = kRows;
  for (std::size_t r = 1; r < other.size(); ++r) other[r][2] = other[r][2] == "N/A" ? "N/A" : "50";
  const std::vector<TPerTextSet> sets = {PerTextFromRows(kRows, "kjv"), PerTextFromRows(other, "web")};
  const TScene scene = BuildPerTextScene(sets, "MTLD", true, 600, 400);
  EXPECT_FALSE(std::isnan(LineOf(scene, "kjv")));  // the legend names both sets
  EXPECT_FALSE(std::isnan(LineOf(scene, "web")));
  std::vector<std::tuple<int, int, int>> colours;
  for (const TScene::TRect& r : scene.rects) {
    if (r.width < 10 && r.height < 10) colours.emplace_back(r.fill.r, r.fill.g, r.fill.b);
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_EQ(colours.size(), 2u);

  // More texts than lines can name: no name is drawn over another, and the
  // chart says how to read them.
  std::vector<std::vector<std::string>> many = {kRows[0]};
  for (int k = 0; k < 500; ++k) many.push_back({"t" + std::to_string(k), "100", std::to_string(k), "1"});
  const TScene crowded = BuildPerTextScene({PerTextFromRows(many, "many")}, "MTLD", true, 600, 400);
  EXPECT_TRUE(std::isnan(LineOf(crowded, "t7")));
  EXPECT_FALSE(std::isnan(LineOf(crowded, "500 texts: make the chart taller to read their names")));
  // A measure no set has says so instead of drawing nothing.
  const TScene none = BuildPerTextScene(sets, "MSTTR", true, 600, 400);
  EXPECT_FALSE(std::isnan(LineOf(none, "MSTTR: no text has a value")));
}

// A shard's per-text file ends each row in its entry number: no measure.
TEST(PerText, AShardsEntryNumbersAreNoMeasure) {
  const TPerTextSet set = PerTextFromRows({{"File Name", "Number Of Tokens", "MTLD", "Entry Number"},
                                           {"/texts/Jude.txt", "609", "84.23", "7"}},
                                          "shard");
  EXPECT_EQ(set.columns, (std::vector<std::string>{"MTLD"}));
  ASSERT_EQ(set.rows.size(), 1u);
  EXPECT_EQ(set.rows[0].values, (std::vector<double>{84.23}));
}

// Compared sets pair their texts by name, whatever their order or which
// texts each holds: a dot at a text's line is its own value in every set,
// and what a set lacks is said.
TEST(PerText, ComparedSetsPairTextsByName) {
  const std::vector<std::vector<std::string>> other = {
      {"File Name", "Number Of Tokens", "MTLD"},
      {"/elsewhere/Mark.txt", "15182", "10"},
      {"/elsewhere/Ruth.txt", "2000", "20"},
      {"/elsewhere/Genesis.txt", "38315", "30"},
  };
  const std::vector<TPerTextSet> sets = {PerTextFromRows(kRows, "kjv"), PerTextFromRows(other, "web")};
  const TScene scene = BuildPerTextScene(sets, "MTLD", false, 600, 400);
  // The lines: the first set's texts in its order, then Ruth.txt.
  std::vector<std::string> names;
  for (const TScene::TText& text : scene.texts) {
    if (text.align == TScene::TAlign::kRight && text.text.find(".txt") != std::string::npos) names.push_back(text.text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Genesis.txt", "Jude.txt", "Short.txt  N/A", "Mark.txt", "Ruth.txt"}));
  // Each set's dots by colour: one on every line the set has a value for,
  // at that text's own height.
  std::map<std::tuple<int, int, int>, std::vector<double>> heights;
  for (const TScene::TRect& r : scene.rects) {
    if (r.width < 10 && r.height < 10 && r.y > 36) heights[{r.fill.r, r.fill.g, r.fill.b}].push_back(r.y + r.height / 2);
  }
  ASSERT_EQ(heights.size(), 2u);
  const double genesis = LineOf(scene, "Genesis.txt") - 4, mark = LineOf(scene, "Mark.txt") - 4,
               ruth = LineOf(scene, "Ruth.txt") - 4, jude = LineOf(scene, "Jude.txt") - 4;
  for (auto& [colour, ys] : heights) std::sort(ys.begin(), ys.end());
  auto near = [](const std::vector<double>& ys, std::vector<double> want) {
    std::sort(want.begin(), want.end());
    if (ys.size() != want.size()) return false;
    for (std::size_t k = 0; k < ys.size(); ++k) {
      if (std::abs(ys[k] - want[k]) > 8) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(heights.begin()->second, {genesis, mark, ruth}) || near(heights.begin()->second, {genesis, jude, mark}));
  EXPECT_TRUE(near(std::next(heights.begin())->second, {genesis, mark, ruth}) ||
              near(std::next(heights.begin())->second, {genesis, jude, mark}));
  EXPECT_FALSE(std::isnan(LineOf(scene, "kjv lacks Ruth.txt; web lacks Jude.txt, Short.txt")));
}

// Each text's windows' mean and SD beside its whole-text value: from the
// measures series' lines of that text, for the columns the series has;
// drawn as a bar with the mean marked when asked for.
TEST(PerText, WindowMeanAndSdOfEachText) {
  std::vector<TSeriesLine> lines;
  for (std::uint64_t t = 1; t <= 6; ++t) lines.push_back({t, {static_cast<double>(t), std::nan("")}});
  const TSeries measures = TSeries::FromLines({"MTLD", "HD-D"}, lines);
  TPerTextSet set = PerTextFromRows({{"File Name", "Number Of Tokens", "MTLD", "vocd-D", "HD-D"},
                                     {"a.txt", "3", "2.5", "N/A", "0.5"},
                                     {"b.txt", "3", "4.5", "N/A", "0.6"}},
                                    "s");
  AddWindowSpread(set, measures, {0, 3}, {3, 6});
  EXPECT_DOUBLE_EQ(set.rows[0].windowMean[0], 2);   // windows 1, 2, 3
  EXPECT_DOUBLE_EQ(set.rows[0].windowSd[0], 1);
  EXPECT_DOUBLE_EQ(set.rows[1].windowMean[0], 5);   // windows 4, 5, 6
  EXPECT_TRUE(std::isnan(set.rows[0].windowMean[1]));  // vocd-D has no windows
  EXPECT_TRUE(std::isnan(set.rows[0].windowMean[2]));  // HD-D's windows are all N/A
  const TScene plain = BuildPerTextScene({set}, "MTLD", true, 600, 400);
  const TScene spread = BuildPerTextScene({set}, "MTLD", true, 600, 400, {}, true);
  // A bar and a mark a text, in the set's colour (the axes' lines are grey).
  auto coloured = [](const TScene& scene) {
    return std::count_if(scene.lines.begin(), scene.lines.end(),
                         [](const TScene::TLine& l) { return l.color.r == 31 && l.color.g == 119 && l.color.b == 180; });
  };
  EXPECT_EQ(coloured(plain), 0);
  EXPECT_EQ(coloured(spread), 4);
  EXPECT_FALSE(std::isnan(LineOf(spread, "MTLD, largest first; bars: mean \u00B1 SD of the text's windows")));
}

}  // namespace
}  // namespace lexaret
