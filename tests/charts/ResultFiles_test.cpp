// The result files read back for the charts, and the charts' layout.
#include "charts/ResultFiles.h"

#include <random>
#include <cmath>
#include <charconv>
#include <set>
#include <tuple>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "charts/ByText.h"
#include "charts/ChartScene.h"
#include "charts/Figure.h"
#include "charts/PerText.h"
#include "charts/Series.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "run/ProcessingRun.h"

namespace lexaret {
namespace {

std::vector<TSeriesLine> AllLines(const TSeries& series) {
  std::vector<TSeriesLine> lines;
  for (std::size_t k = 0; k < series.Size(); ++k) lines.push_back(series.Line(k));
  return lines;
}

const std::vector<std::string> kThree = {"types", "hapax legomena", "entropy (bits)"};

TSeries SeriesOf(const std::vector<std::uint64_t>& tokens, const std::vector<double>& entropy,
                 const std::vector<std::uint32_t>& types = {}) {
  std::vector<TSeriesLine> lines;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const double t = types.empty() ? 1 : types[k];
    lines.push_back({tokens[k], {t, types.empty() ? 1 : static_cast<double>(types[k] / 2), entropy[k]}});
  }
  return TSeries::FromLines(kThree, lines);
}

// A real run's files read back give its numbers, with a decimal comma too.
TEST(ResultFiles, ARunsFilesReadBack) {
  test::TTempDir dir;
  test::WriteBytes(dir / "t.txt", "a a b");
  TLocaleSettings comma;
  comma.decimalSeparator = u',';
  TRunSettings settings;
  settings.OutputStem = dir.Name("Out");
  settings.Format = THow::JWhiteSpaces;
  settings.LagLength = 2;
  settings.FileList = {dir.Name("t.txt")};
  settings.Locale = std::make_shared<const TLocale>(comma);
  RunProcessing(settings);

  const TSeries series = TSeries::Read(dir.Name("Out-Series.txt"));
  // Both passes: "a a" "a b", then across the files' join "b a", "a a", "a b".
  EXPECT_EQ(AllLines(series),
            (std::vector<TSeriesLine>{{2, {1, 0, 0}}, {3, {2, 2, 1}}, {4, {2, 2, 1}}, {5, {1, 0, 0}}, {6, {2, 2, 1}}}));

  const std::vector<TDistribution> distributions = ReadDistributionFile(dir.Name("OutDistribution.txt"));
  ASSERT_EQ(distributions.size(), 3u);
  EXPECT_EQ(distributions[0].title, "Number of Types Distribution");
  EXPECT_EQ(distributions[0].values, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(distributions[0].counts, (std::vector<std::uint64_t>{0, 2, 3}));
  EXPECT_EQ(distributions[2].values.size(), 101u);
  EXPECT_EQ(distributions[2].values[1], 0.01);

  const auto averages = ReadAveragesFile(dir.Name("OutAverage.txt"));
  ASSERT_EQ(averages.size(), 2u);
  EXPECT_EQ(averages[0][0], "File Name");
  EXPECT_EQ(averages[1][1], "3");
  EXPECT_EQ(averages[1][2], "1,5");
  const std::vector<TBoundary> boundaries = BoundariesFromAverages(averages);
  ASSERT_EQ(boundaries.size(), 2u);
  EXPECT_EQ(boundaries[1].token, 3u);
  EXPECT_EQ(boundaries[1].name, "t.txt");
}

TEST(ResultFiles, ForeignFilesNameTheLineThatCannotBeRead) {
  const std::string header = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";
  struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"", "The file is empty"},
      {"Tokens\tTypes\r\n1\t1\t1\t0\r\n", "Line 1 is not the header of a series file"},
      {header + "2\t2\t2\t1\r\n3\t2\t2\r\n", "Line 3 is not a line of a series file"},
      {header + "2\t2\t2\t1\r\nx\t2\t2\t1\r\n", "Line 3 is not a line of a series file"},
      {header + "2\t4294967296\t2\t1\r\n", "Line 2 is not a line of a series file"},
      {header + "2\t2\t2\t1.5.5\r\n", "Line 2 is not a line of a series file"},
      {header + "2\t2\t2\t1\t7\r\n", "Line 2 is not a line of a series file"},
      // Token numbers only rise along a series.
      {header + "5\t2\t2\t1\r\n5\t2\t2\t1\r\n", "Line 3 is not a line of a series file"},
      {header + "5\t2\t2\t1\r\n6\t2\t2\t1\r\n4\t2\t2\t1\r\n", "Line 4 is not a line of a series file"},
      // No series line is that long, with or without its line end.
      {header + "5\t2\t2\t1." + std::string(9000, '5') + "\r\n", "Line 2 is not a line of a series file"},
      {header + "5\t2\t2\t1." + std::string(3 << 20, '5'), "Line 2 is not a line of a series file"},
  };
  test::TTempDir dir;
  for (const auto& c : cases) {
    test::WriteBytes(dir / "s.txt", c.bytes);
    try {
      TSeries::Read(dir.Name("s.txt"));
      ADD_FAILURE() << c.reason;
    } catch (const TError& error) {
      EXPECT_EQ(ErrorForDisplay(error), "Cannot read file \"" + test::Shown(dir / "s.txt") + "\". " + c.reason + ".");
    }
  }
  test::WriteBytes(dir / "d.txt", "Number of Types Distribution\r\n0\t1\t\r\n5\t\r\n");
  EXPECT_THROW(ReadDistributionFile(dir.Name("d.txt")), TError);
  EXPECT_THROW(TSeries::Read(dir.Name("missing.txt")), TError);
}

// A file cut short is never read as a whole one: a distribution file needs
// its nine whole lines, an averages file its last line end, and a series
// line without its line end (one still being written) is left out, with
// the reader saying so, never read as a shorter number.
TEST(ResultFiles, CutFilesAreRefusedOrTheirUnfinishedLineLeftOut) {
  test::TTempDir dir;
  const std::string distribution =
      "Number of Types Distribution\r\n0\t1\t\r\n0\t5\t\r\nNumber of Hapax Legomena Distribution\r\n0\t1\t\r\n"
      "5\t0\t\r\nEntropy Distribution\r\n0\t\r\n5\t\r\n";
  test::WriteBytes(dir / "d.txt", distribution);
  EXPECT_EQ(ReadDistributionFile(dir.Name("d.txt")).size(), 3u);
  for (const std::size_t cut : {distribution.size() - 1, distribution.size() - 2, distribution.find("0\t\r\n5"),
                                distribution.find("Entropy") + 22}) {
    test::WriteBytes(dir / "d.txt", distribution.substr(0, cut));
    try {
      ReadDistributionFile(dir.Name("d.txt"));
      ADD_FAILURE() << cut;
    } catch (const TError& error) {
      EXPECT_EQ(ErrorForDisplay(error), "Cannot read file \"" + test::Shown(dir / "d.txt") +
                                            "\". It does not hold the three distributions.");
    }
  }

  const std::string header = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";
  test::WriteBytes(dir / "s.txt", header + "2\t2\t2\t1\r\n3\t2\t66\t1\r\n");
  EXPECT_FALSE(TSeries::Read(dir.Name("s.txt")).UnfinishedLineLeftOut());
  for (const char* tail : {"4\t2\t6", "4\t2\t66\t1\r", "4"}) {
    test::WriteBytes(dir / "s.txt", header + "2\t2\t2\t1\r\n3\t2\t66\t1\r\n" + tail);
    const TSeries series = TSeries::Read(dir.Name("s.txt"));
    EXPECT_TRUE(series.UnfinishedLineLeftOut()) << tail;
    EXPECT_EQ(AllLines(series), (std::vector<TSeriesLine>{{2, {2, 2, 1}}, {3, {2, 66, 1}}})) << tail;
  }

  test::WriteBytes(dir / "a.txt", "\xEF\xBB\xBF" "File Name\tA\tB\tC\tD\r\nx\t3\t1\t1\t0");
  EXPECT_THROW(ReadAveragesFile(dir.Name("a.txt")), TError);
}

// Reading a series stops when its progress says so (Cancel), piece by
// piece, with the stop error rather than a part passed off as the whole.
TEST(ResultFiles, ReadingASeriesStopsWhenAsked) {
  test::TTempDir dir;
  std::string text = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";
  for (int k = 1; k <= 200000; ++k) text += std::to_string(k) + "\t5\t3\t2.25\r\n";
  test::WriteBytes(dir / "s.txt", text);
  int pieces = 0;
  auto cancelAtSecond = [&](std::uint64_t) { return ++pieces < 2; };
  try {
    TSeries::Read(dir.Name("s.txt"), TReadBytes::Of(cancelAtSecond));
    FAIL();
  } catch (const TError& error) {
    EXPECT_TRUE(error.IsStop());
  }
  EXPECT_EQ(pieces, 2);
  auto goOn = [](std::uint64_t) { return true; };
  EXPECT_EQ(TSeries::Read(dir.Name("s.txt"), TReadBytes::Of(goOn)).Size(), 200000u);
}

TEST(ResultFiles, RealsAsTheFilesWriteThem) {
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0", true, 0},         {"1.5", true, 1.5},       {"1,5", true, 1.5},  {"-4.44089209850063E-16", true, -4.44089209850063e-16},
      {"1\xD9\xAB" "5", true, 1.5}, {"1E15", true, 1e15}, {"", false, 0},   {"1.", false, 0},
      {".5", false, 0},       {"1.5E", false, 0},       {"1x", false, 0},
      // Not Lexaret's way of writing numbers: errors, never other numbers.
      {"1e308", false, 0},    {"1x5", false, 0},        {"1+5", false, 0},   {"2-5", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseResultReal(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Ten columns over a million points: the one spike stays, in its column.
TEST(ChartScene, ColumnsKeepASingleSpike) {
  std::vector<std::uint64_t> tokens(1000000);
  std::vector<double> values(tokens.size(), 1.0);
  for (std::size_t k = 0; k < tokens.size(); ++k) tokens[k] = k + 100;
  values[654321] = 9.5;
  const TSeries series = SeriesOf(tokens, values);
  const auto columns = series.Columns(100, 100 + 999999, 10)[2];
  ASSERT_EQ(columns.size(), 10u);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    EXPECT_TRUE(columns[c].any);
    EXPECT_EQ(columns[c].min, 1.0);
    EXPECT_EQ(columns[c].max, c == 6 ? 9.5 : 1.0) << c;
  }
  // A zoomed range sees only its points.
  const auto zoomed = series.Columns(654000, 655000, 4)[2];
  EXPECT_EQ(zoomed[1].max, 9.5);
  EXPECT_EQ(zoomed[0].max, 1.0);
}

// Whatever numbers the readers accept, the layout has finite coordinates
// and never turns a NaN or an out-of-range double into an index (the
// sanitizer build would stop on that).
TEST(ChartScene, AnyNumbersTheReadersAcceptLayOutFinite) {
  const struct {
    const char* name;
    std::vector<std::uint64_t> tokens;
    std::vector<double> entropy;
  } cases[] = {
      {"one line", {5}, {1.5}},
      {"above 2^53", {18077064436882400146ull}, {1.58497}},
      {"largest tokens", {UINT64_MAX - 1, UINT64_MAX}, {0, 1}},
      {"equal neighbours in doubles", {(1ull << 60), (1ull << 60) + 1}, {1, 2}},
      {"huge and tiny values", {1, 2, 3}, {1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324}},
  };
  for (const auto& c : cases) {
    const TSeries data = SeriesOf(c.tokens, c.entropy, std::vector<std::uint32_t>(c.tokens.size(), 4294967295u));
    const double first = static_cast<double>(c.tokens.front()), last = static_cast<double>(c.tokens.back());
    for (const auto& [from, to] : std::vector<std::pair<double, double>>{
             {first, last}, {first, first}, {last, first}, {-1e300, 1e300}, {first, 3e19}}) {
      const TScene scene = BuildSeriesScene(data, from, to, 640, 480, {{c.tokens.front(), "a"}});
      for (const TScene::TPolyline& line : scene.polylines) {
        for (const TScene::TPoint& point : line.points) {
          ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << c.name << " " << from << " " << to;
        }
      }
      for (const TScene::TLine& line : scene.lines) {
        ASSERT_TRUE(std::isfinite(line.from.x) && std::isfinite(line.to.y)) << c.name;
      }
    }
  }
}

TEST(ChartScene, SvgHoldsTheChartsAndEscapesNames) {
  const TSeries data = SeriesOf({2, 3, 4}, {1, 0, 1}, {2, 1, 2});
  const TScene scene = BuildSeriesScene(data, 2, 4, 400, 300, {{3, "a<b>&c.txt"}});
  ASSERT_EQ(scene.polylines.size(), 3u);
  const std::string svg = SceneToSvg(scene);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("a&lt;b&gt;&amp;c.txt"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// Tick values in steps of 1, 2 or 5 times a power of ten, inside the range,
// for ranges a linguist meets: shares, entropies, token counts, negative
// and tiny ones.
TEST(Axis, NiceTicksForRangesOfEverySize) {
  const struct {
    double low, high;
    int maxTicks;
    std::vector<double> ticks;
    int decimals;
  } cases[] = {
      {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
      {0, 4.29, 5, {0, 1, 2, 3, 4}, 0},
      {0, 115293855, 6, {0, 2e7, 4e7, 6e7, 8e7, 1e8}, 0},
      {-3, -1, 4, {-3, -2.5, -2, -1.5, -1}, 1},
      {1e-9, 3e-9, 2, {1e-9, 2e-9, 3e-9}, 9},
      {5, 5, 5, {5}, 0},
  };
  for (const auto& c : cases) {
    const TTicks ticks = NiceTicks(c.low, c.high, c.maxTicks);
    ASSERT_EQ(ticks.values.size(), c.ticks.size()) << c.low << " " << c.high;
    for (std::size_t k = 0; k < c.ticks.size(); ++k) EXPECT_NEAR(ticks.values[k], c.ticks[k], 1e-12 * (1 + std::abs(c.ticks[k])));
    EXPECT_EQ(ticks.decimals, c.decimals) << c.low << " " << c.high;
  }
  // Whole numbers (tokens, counts) never get a tick between two of them.
  EXPECT_EQ(NiceTicks(0, 3, 10, true).values, (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(NiceTicks(-0.5, 0.5, 5, true).values, (std::vector<double>{0}));
  EXPECT_EQ(NiceTicks(0.5, 0.5, 5, true).values, (std::vector<double>{}));
  const TNumberStyle comma{",", "."};
  EXPECT_EQ(TickLabel(115293855, 0, {}), "115,293,855");
  EXPECT_EQ(TickLabel(4.25, 2, comma), "4,25");
  EXPECT_EQ(TickLabel(-1234.5, 1, {}), "-1,234.5");
  EXPECT_EQ(TickLabel(-0.0, 1, {}), "0.0");
}

// Values past 2^53 (a series file's token numbers can be any digits) or a
// range narrower than the doubles there can tell apart: the tick search
// ends with a few ticks, each a value of its own, never with a loop over a
// step that does not move.
TEST(Axis, TicksOfRangesFinerThanTheirDoubles) {
  const struct {
    double low, high;
  } cases[] = {
      {2.2596330546103e16, 2.2596330546103e16 + 4},  // the token of one line and its neighbours
      {2.2596330546103e16, 2.2596330546103e16 * (1 + 1e-15)},
      {1e300, 1e300 * (1 + 1e-15)},
      {-9.007199254740993e15, -9.007199254740990e15},
      {0, 1e308},
      {1, 1 + 1e-15},
  };
  for (const auto& c : cases) {
    for (const bool whole : {false, true}) {
      for (const double length : {30.0, 300.0, 3000.0}) {
        for (const bool horizontal : {false, true}) {
          const TTicks ticks = FittingTicks(c.low, c.high, length, horizontal, {}, whole);
          EXPECT_LE(ticks.values.size(), 500u) << c.low << " " << c.high;
          for (std::size_t k = 1; k < ticks.values.size(); ++k) EXPECT_LT(ticks.values[k - 1], ticks.values[k]);
          for (const double value : ticks.values) {
            EXPECT_TRUE(value >= c.low - (c.high - c.low) && value <= c.high + (c.high - c.low)) << value;
          }
        }
      }
    }
  }
}

// Every value axis a panel can hold three labels on gets three at least,
// inside the range, of one nice step, never touching, with as many
// decimals as the step needs (so no label is rounded to a neighbour's):
// the narrow ranges of measures (TTR, HD-D, Tuldava's LN) included. Fewer
// only where the axis is too short or a whole axis has too few values.
TEST(Axis, AtLeastThreeTicksWhereTheyFit) {
  const struct {
    double low, high;
    bool whole;
  } ranges[] = {{0.42, 0.58, false},  {0.4998, 0.5003, false}, {-0.2171, -0.2168, false}, {3.5, 6.3, false},
                {0, 1, false},        {20, 22, true},          {0, 1e6, true},            {1e-9, 1.3e-9, false},
                {115293855, 115294855, true}, {-3, 40, false}};
  const TNumberStyle style;
  for (const auto& r : ranges) {
    for (const double length : {20.0, 42.0, 60.0, 100.0, 400.0, 1600.0}) {
      for (const bool horizontal : {false, true}) {
        const TTicks ticks = FittingTicks(r.low, r.high, length, horizontal, style, r.whole);
        const std::string what = std::to_string(r.low) + ".." + std::to_string(r.high) + " on " +
                                 std::to_string(length) + (horizontal ? " across" : " down");
        double widest = 0;
        std::set<std::string> labels;
        for (double v : ticks.values) {
          EXPECT_GE(v, r.low - 1e-12 * std::abs(r.low)) << what;
          EXPECT_LE(v, r.high + 1e-12 * std::abs(r.high)) << what;
          const std::string label = TickLabel(v, ticks.decimals, style);
          widest = std::max(widest, TextWidth(label));
          EXPECT_TRUE(labels.insert(label).second) << what << ": two ticks read " << label;
        }
        if (ticks.values.size() >= 2) {
          const double spacing = length * (ticks.values[1] - ticks.values[0]) / (r.high - r.low);
          EXPECT_GE(spacing, horizontal ? widest + 10 : 14) << what;
        }
        // Three ticks of the largest step that gives three are a fifth of
        // the axis apart at the least: room for stacked labels from 70
        // pixels, for side-by-side ones of up to 11 characters from 600.
        const bool room = horizontal ? length >= 600 : length >= 70;
        EXPECT_GE(ticks.values.size(), 1u) << what;
        const bool valuesEnough = !r.whole || std::floor(r.high) - std::ceil(r.low) >= 2;
        if (room && valuesEnough) EXPECT_GE(ticks.values.size(), 3u) << what;
      }
    }
  }
}

// A distribution's chart spans the classes where windows fell (and one
// empty class each side), not every class from 0: entropies between 3.5
// and 6.3 fill the width, with three ticks at least on each axis.
TEST(Axis, DistributionsSpanTheirData) {
  TDistribution entropy{"Entropy Distribution", {}, {}};
  for (int k = 0; k <= 700; ++k) {
    entropy.values.push_back(k / 100.0);
    entropy.counts.push_back(k >= 350 && k <= 630 ? static_cast<std::uint64_t>(1 + (k * 37) % 90) : 0);
  }
  const std::vector<TDistribution> three = {entropy, entropy, entropy};
  for (const auto& [width, height] : std::vector<std::pair<double, double>>{{640, 480}, {1600, 1000}}) {
    const TScene scene = BuildDistributionScene(three, width, height);
    std::vector<double> ticks;
    for (const TScene::TText& t : scene.texts) {
      double value;
      const auto [end, error] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
      if (error == std::errc() && end == t.text.data() + t.text.size() && t.text.find('.') != std::string::npos) {
        ticks.push_back(value);
      }
    }
    ASSERT_GE(ticks.size(), 3u) << width;
    EXPECT_GE(*std::min_element(ticks.begin(), ticks.end()), 3.4) << width;
    EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()), 6.4) << width;
  }
}

// A curve smoothed over the last N tokens: each point the mean of the
// windows in (x - N, x]; N/A windows left out; the legend says so.
TEST(ByText, SmoothingAveragesTheLastTokens) {
  std::vector<TSeriesLine> lines;
  for (std::uint64_t t = 3; t <= 12; ++t) {
    lines.push_back({t, {static_cast<double>(t), t == 7 ? std::nan("") : 1.0, static_cast<double>(t % 2)}});
  }
  const TSeries series = TSeries::FromLines(kThree, lines);
  TTextCurve curve;
  curve.series = &series;
  curve.begin = 0;
  curve.end = series.Size();
  curve.offset = 2;  // the text starts after token 2: x = token - 2
  curve.length = 10;
  curve.name = "t.txt";
  const auto types = SmoothedCurve(curve, 0, 3, 0, 100);
  ASSERT_EQ(types.size(), 10u);
  EXPECT_EQ(types[0], (std::pair<double, double>{1, 3}));
  EXPECT_EQ(types[1], (std::pair<double, double>{2, 3.5}));
  EXPECT_EQ(types[5], (std::pair<double, double>{6, 7}));  // tokens 6, 7, 8
  const auto hapax = SmoothedCurve(curve, 1, 3, 0, 100);
  EXPECT_EQ(hapax.size(), 9u);  // the N/A window has no point
  EXPECT_EQ(SmoothedCurve(curve, 0, 3, 4, 6).size(), 3u);
  const TScene scene = BuildByTextScene({curve}, 0, 10, 640, 480, {}, 3);
  bool said = false;
  for (const TScene::TText& t : scene.texts) said = said || t.text == "moving averages over 3 tokens";
  EXPECT_TRUE(said);
}

// Every panel of the series views (the three figures, and nineteen
// measures of narrow, negative and huge ranges) at sizes from 320x240 to
// 3000x2000: every label inside the picture (long labels widen the margin),
// and three value labels at least on each panel tall enough to hold them
// (70 pixels). Pictures too small for their panels (19 panels in 480
// pixels) are not laid out: the window's view scrolls, and an export of
// the measures grows to hold them.
// Where a text is drawn across: from its left end to its right.
std::pair<double, double> Extent(const TScene::TText& t) {
  const double w = TextWidth(t.text);
  const double start = t.align == TScene::TAlign::kLeft    ? t.at.x
                       : t.align == TScene::TAlign::kRight ? t.at.x - w
                                                           : t.at.x - w / 2;
  return {start, start + w};
}

// Every text of `scene` inside it, and no two texts' boxes (their width,
// 8 units above the baseline and 2 below at the scenes' letters of 11)
// on one another.
void ExpectTextsInside(const TScene& scene, const std::string& what) {
  for (const TScene::TText& t : scene.texts) {
    const auto [left, right] = Extent(t);
    EXPECT_GE(left, -0.5) << what << ": \"" << t.text << "\"";
    EXPECT_LE(right, scene.width + 0.5) << what << ": \"" << t.text << "\"";
    EXPECT_GE(t.at.y - 8, 0) << what << ": \"" << t.text << "\"";
    EXPECT_LE(t.at.y, scene.height) << what << ": \"" << t.text << "\"";
  }
  for (std::size_t a = 0; a < scene.texts.size(); ++a) {
    for (std::size_t b = a + 1; b < scene.texts.size(); ++b) {
      const TScene::TText &s = scene.texts[a], &t = scene.texts[b];
      const auto [sl, sr] = Extent(s);
      const auto [tl, tr] = Extent(t);
      const bool across = sl < tr - 0.5 && tl < sr - 0.5, down = s.at.y - 8 < t.at.y + 2 && t.at.y - 8 < s.at.y + 2;
      EXPECT_FALSE(across && down) << what << ": \"" << s.text << "\" on \"" << t.text << "\"";
    }
  }
}

TEST(Axis, EveryPanelAtEverySize) {
  std::vector<TSeriesLine> three, nineteen;
  std::vector<std::string> names;
  for (int m = 0; m < 19; ++m) names.push_back("measure " + std::to_string(m));
  for (std::uint64_t k = 0; k < 3000; ++k) {
    const double wobble = static_cast<double>((k * 7919) % 101) / 100;
    three.push_back({100 + k, {20 + 8 * wobble, 3 + 9 * wobble, 3.5 + 2.8 * wobble}});
    // The first two panels are whole numbers (as types and hapax are).
    std::vector<double> values = {static_cast<double>(1000000 + (k * 7919) % 7), static_cast<double>(k % 3)};
    for (int m = 2; m < 19; ++m) {
      const double scale = m % 4 == 0 ? 1e-4 : m % 4 == 1 ? 1 : m % 4 == 2 ? 1e6 : 1e-9;
      values.push_back((m % 3 == 0 ? -0.2170 : 0.5) + scale * wobble);
    }
    nineteen.push_back({100 + k, values});
  }
  const TSeries series = TSeries::FromLines(kThree, three), measures = TSeries::FromLines(names, nineteen);
  for (const TSeries* data : {&series, &measures}) {
    const std::size_t panels = data->Names().size();
    for (const auto& [width, height] : std::vector<std::pair<double, double>>{
             {320, 240}, {640, 480}, {1600, 1000}, {3000, 2000}, {1600, 2400}}) {
      const TScene scene = BuildSeriesScene(*data, static_cast<double>(data->FirstToken()),
                                            static_cast<double>(data->LastToken()), width, height, {});
      const std::string what = std::to_string(panels) + " panels at " + std::to_string(static_cast<int>(width)) + "x" +
                               std::to_string(static_cast<int>(height));
      ExpectTextsInside(scene, what);
      // Each panel's value labels: right-aligned left of its plot, between
      // its title and the next panel's. Many panels stand in columns, each
      // with its own axes, or grow the picture: none is lower than 72.
      std::vector<TScene::TPoint> titles;
      for (const TScene::TText& t : scene.texts) {
        if (t.align == TScene::TAlign::kLeft &&
            std::find(data->Names().begin(), data->Names().end(), t.text) != data->Names().end()) {
          titles.push_back({t.at.x, t.at.y + 6});
        }
      }
      ASSERT_EQ(titles.size(), panels) << what;
      EXPECT_GE(scene.height, height) << what;
      const double panel = titles.size() > 1 && titles[1].x == titles[0].x ? titles[1].y - titles[0].y - 30
                                                                           : scene.height - titles[0].y - 40;
      EXPECT_GE(panel, 72 - 1e-9) << what;
      for (std::size_t p = 0; p < titles.size(); ++p) {
        int labels = 0;
        for (const TScene::TText& t : scene.texts) {
          labels += t.align == TScene::TAlign::kRight && t.at.x == titles[p].x - 6 && t.at.y >= titles[p].y &&
                    t.at.y <= titles[p].y + panel + 4.5;
        }
        EXPECT_GE(labels, 3) << what << ", panel " << p << " of " << panel << " pixels";

      }
    }
  }
}

// Six books chosen of 66 look apart, and each keeps its look as others
// are drawn or left out; past 48 drawn, looks are shared evenly.
TEST(ByText, DrawnCurvesLookApartAndKeepTheirLooks) {
  std::vector<TTextCurve> curves(66);
  std::vector<bool> drawn(66, true);
  AssignLooks(curves, drawn);
  std::vector<int> uses(kDistinctCurves, 0);
  for (const TTextCurve& curve : curves) ++uses[curve.look];
  EXPECT_EQ(*std::min_element(uses.begin(), uses.end()), 1);
  EXPECT_EQ(*std::max_element(uses.begin(), uses.end()), 2);

  // None, then six, as the window's list does it.
  drawn.assign(66, false);
  AssignLooks(curves, drawn);
  for (const std::size_t k : {0u, 2u, 18u, 41u, 44u, 65u}) drawn[k] = true;
  AssignLooks(curves, drawn);
  std::set<std::size_t> looks;
  for (std::size_t k = 0; k < 66; ++k) {
    if (drawn[k]) looks.insert(curves[k].look);
  }
  EXPECT_EQ(looks.size(), 6u);
  // Distinct colours, not only patterns, for so few.
  std::set<std::tuple<int, int, int>> colours;
  for (const std::size_t look : looks) colours.insert({CurveColor(look).r, CurveColor(look).g, CurveColor(look).b});
  EXPECT_EQ(colours.size(), 6u);
  const std::size_t lukeLook = curves[41].look, revelationLook = curves[65].look;
  // Romans left out, Exodus drawn: Luke and Revelation keep theirs, Exodus
  // takes a colour no drawn text has; Romans drawn again has its own look
  // back, as a reader of the figures before expects.
  const std::size_t romansLook = curves[44].look;
  drawn[44] = false;
  drawn[1] = true;
  AssignLooks(curves, drawn);
  EXPECT_EQ(curves[41].look, lukeLook);
  EXPECT_EQ(curves[65].look, revelationLook);
  colours.clear();
  for (std::size_t k = 0; k < 66; ++k) {
    if (drawn[k]) colours.insert({CurveColor(curves[k].look).r, CurveColor(curves[k].look).g, CurveColor(curves[k].look).b});
  }
  EXPECT_EQ(colours.size(), 6u);
  drawn[1] = false;
  drawn[44] = true;
  AssignLooks(curves, drawn);
  EXPECT_EQ(curves[44].look, romansLook);
}

// Every text of `scene` inside the picture, and on each panel (named by
// its left-aligned title) labelled value ticks: three where the panel has
// 70 pixels, one at least below that.
void ExpectLaidOut(const TScene& scene, const std::vector<std::string>& panelTitles, const std::string& what) {
  ExpectTextsInside(scene, what);
  std::vector<double> titles;
  for (const TScene::TText& t : scene.texts) {
    if (t.align == TScene::TAlign::kLeft &&
        std::find(panelTitles.begin(), panelTitles.end(), t.text) != panelTitles.end()) {
      titles.push_back(t.at.y + 6);
    }
  }
  ASSERT_EQ(titles.size(), panelTitles.size()) << what;
  titles.push_back(scene.height);
  for (std::size_t p = 0; p + 1 < titles.size(); ++p) {
    std::vector<double> ys;
    double labelX = -1;
    for (const TScene::TText& t : scene.texts) {
      if (t.align == TScene::TAlign::kRight && t.at.y >= titles[p] && t.at.y < titles[p + 1]) {
        ys.push_back(t.at.y);
        labelX = t.at.x;
      }
    }
    // The panel: from its title down to its lowest label's tick.
    const double panel = ys.empty() ? 0 : *std::max_element(ys.begin(), ys.end()) - 4 - titles[p];
    EXPECT_GE(ys.size(), panel >= 70 ? 3u : 1u) << what << ", panel " << p << " of " << panel << " pixels";
    std::sort(ys.begin(), ys.end());
    for (std::size_t k = 1; k < ys.size(); ++k) EXPECT_GE(ys[k] - ys[k - 1], 11) << what << ", panel " << p;
    (void)labelX;
  }
}

// By text, the distributions and Per text at sizes from a thumbnail to a
// poster, with values huge, tiny and narrow: everything inside the
// picture, value labels on every panel that can hold them.
TEST(Axis, EveryViewAtEverySize) {
  // The smallest the views lay out (smaller exports are drawn from it,
  // shrunk), and larger.
  std::vector<std::pair<double, double>> sizes = {{kSmallestScene.width, kSmallestScene.height}, {640, 480},
                                                  {1600, 1000}, {3000, 2000}, {800, 2400}};
  // And the figures a journal or a slide asks for, in the scenes' units.
  for (const TFigurePreset& preset : kFigurePresets) {
    const TFigureFrame frame = FrameOf({preset.widthCm, preset.heightCm, preset.fontPt});
    sizes.emplace_back(frame.width, frame.height);
  }
  // By text: 66 texts, types in the millions, hapax of a few, entropy in a
  // range of a thousandth.
  std::vector<TSeriesLine> lines;
  std::vector<std::vector<std::string>> averages = {{"File Name", "Number Of Tokens", "Types", "Hapax", "Entropy"}};
  std::uint64_t token = 0;
  for (int text = 0; text < 66; ++text) {
    const std::uint64_t length = 40 + static_cast<std::uint64_t>(text) * 3;
    for (std::uint64_t k = 0; k < length; ++k) {
      ++token;
      if (k + 1 < 5) continue;  // lag 5
      const double wobble = static_cast<double>((token * 7919) % 101) / 100;
      lines.push_back({token, {std::floor(1000000 + 7 * wobble), std::floor(2 + 3 * wobble), 4.29263 + wobble / 1000}});
    }
    averages.push_back({"Book " + std::to_string(text + 1) + ".txt", std::to_string(length), "1000003.5", "2.5",
                        "4.2931"});
  }
  const TSeries series = TSeries::FromLines(kThree, lines);
  const std::vector<TTextCurve> curves = CurvesByText(series, averages, "kjv (lag 5, standard, case-sensitive)");
  ASSERT_EQ(curves.size(), 66u);
  const std::vector<std::string> threeTitles = {"types", "hapax legomena", "entropy (bits)"};
  // The distributions: windows by the thousand million, entropy classes
  // between 3.5 and 6.3.
  std::vector<TDistribution> distributions(3);
  const char* names[3] = {"Number of Types Distribution", "Number of Hapax Legomena Distribution", "Entropy Distribution"};
  std::vector<std::string> distributionTitles;
  for (int d = 0; d < 3; ++d) {
    distributions[d].title = names[d];
    distributionTitles.push_back(std::string(names[d]) + " (windows)");
    for (int k = 0; k <= 700; ++k) {
      distributions[d].values.push_back(d == 2 ? k / 100.0 : k);
      distributions[d].counts.push_back(k >= 350 && k <= 630 ? 1000000000ull + static_cast<std::uint64_t>(k) * 997 : 0);
    }
  }
  // Per text: two sets of 66 texts with long names, values in the
  // thousands with a few N/A.
  std::vector<TPerTextSet> perText;
  for (const char* set : {"kjv (lag 100, standard, case-insensitive)", "asv (lag 100, standard, case-insensitive)"}) {
    std::vector<std::vector<std::string>> rows = {{"File Name", "Number Of Tokens", "MTLD"}};
    for (int text = 0; text < 66; ++text) {
      rows.push_back({"The Book of the Prophet Number " + std::to_string(text + 1) + ".txt", "1000",
                      text % 17 == 3 ? "N/A" : std::to_string(1000 + text * 37) + ".25"});
    }
    perText.push_back(PerTextFromRows(rows, set));
  }
  for (const auto& [width, height] : sizes) {
    const std::string at = std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
    for (const std::uint64_t smoothing : {std::uint64_t{0}, std::uint64_t{20}}) {
      const TScene scene = BuildByTextScene(curves, 0, static_cast<double>(LongestText(curves)), width, height, {}, smoothing);
      ExpectLaidOut(scene, threeTitles, "By text at " + at + (smoothing ? ", smoothed" : ""));
    }
    ExpectLaidOut(BuildDistributionScene(distributions, width, height), distributionTitles, "Distributions at " + at);
    for (const bool sorted : {false, true}) {
      ExpectLaidOut(BuildPerTextScene(perText, "MTLD", sorted, width, height), {}, "Per text at " + at);
    }
  }
}

// Up to 48 curves, no two look alike: twelve colours, then four patterns.
TEST(Axis, FortyEightCurvesLookApart) {
  std::set<std::tuple<int, int, int, int>> looks;
  for (std::size_t k = 0; k < kDistinctCurves; ++k) {
    const TColor c = CurveColor(k);
    looks.insert({c.r, c.g, c.b, static_cast<int>(CurveDash(k))});
  }
  EXPECT_EQ(looks.size(), kDistinctCurves);
  std::set<std::tuple<int, int, int>> colours;
  for (std::size_t k = 0; k < 12; ++k) colours.insert({CurveColor(k).r, CurveColor(k).g, CurveColor(k).b});
  EXPECT_EQ(colours.size(), 12u);
}

// At any size, the labels of an axis never touch: side by side on the
// token axis, stacked on the value axes.
TEST(Axis, LabelsNeverTouchEvenWhenSmall) {
  std::vector<TSeriesLine> lines;
  for (std::uint64_t k = 0; k < 2000; ++k) {
    lines.push_back({115293855 + k * 1000, {static_cast<double>(4000 + k % 97), static_cast<double>(k % 13),
                                            4.29263 + static_cast<double>(k % 7) / 100}});
  }
  const TSeries data = TSeries::FromLines(kThree, lines);
  for (const auto& [width, height] : std::vector<std::pair<double, double>>{{160, 120}, {300, 200}, {1600, 1000}}) {
    const TScene scene = BuildSeriesScene(data, static_cast<double>(data.FirstToken()),
                                          static_cast<double>(data.LastToken()), width, height, {});
    // Labels on one baseline are on one axis: they must keep apart.
    std::vector<const TScene::TText*> texts;
    for (const TScene::TText& text : scene.texts) texts.push_back(&text);
    for (std::size_t a = 0; a < texts.size(); ++a) {
      for (std::size_t b = a + 1; b < texts.size(); ++b) {
        const auto [a0, a1] = Extent(*texts[a]);
        const auto [b0, b1] = Extent(*texts[b]);
        const bool apartAcross = a1 <= b0 || b1 <= a0;
        const bool apartDown = std::abs(texts[a]->at.y - texts[b]->at.y) >= 11;
        EXPECT_TRUE(apartAcross || apartDown) << width << "x" << height << ": \"" << texts[a]->text << "\" and \""
                                             << texts[b]->text << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// The settings file read back: the format and case beside what the series
// shows, only where its lag and output every are the series' own; a file
// that is not one names its line.
TEST(ByText, SettingsFileSpeaksOnlyOfItsOwnSeries) {
  test::TTempDir dir;
  TRunSettings settings;
  settings.OutputStem = dir.Name("Out");
  settings.Format = THow::JLines;
  settings.FileList = {dir.Name("a.txt")};
  struct {
    std::uint32_t lag, every;
    bool caseSensitive;
    std::string shown;
  } cases[] = {
      {2, 1, false, "lag 2, every 1, lines, case-insensitive"},
      {2, 3, true, "lag 2, every 3, lines, case-sensitive"},
      // One line alone: the lag from the settings, not as if every were 1.
      {3, 8, true, "lag 3, every 8, lines, case-sensitive"},
  };
  test::WriteBytes(dir / "a.txt", "a\nb\nc\na\nb\nA\n");
  for (const auto& c : cases) {
    settings.LagLength = c.lag;
    settings.OutputEvery = c.every;
    settings.CaseSensitive = c.caseSensitive;
    RunProcessing(settings);
    const TSeries series = TSeries::Read(dir.Name("Out-Series.txt"));
    const TRecordedSettings recorded = ReadSettingsFile(dir.Name("Out-Settings.txt"));
    EXPECT_TRUE(SettingsFitSeries(recorded, series)) << c.shown;
    EXPECT_EQ(SettingsOfSeries(series, recorded), c.shown);
    // Another run's series beside it: not this file's.
    TRecordedSettings other = recorded;
    other.lag += 1;
    EXPECT_FALSE(SettingsFitSeries(other, series)) << c.shown;
    other = recorded;
    other.every += 1;
    EXPECT_FALSE(SettingsFitSeries(other, series)) << c.shown;
  }
  EXPECT_FALSE(SettingsFitSeries(TRecordedSettings{}, TSeries::Read(dir.Name("Out-Series.txt"))));
  for (const std::string bytes : {std::string("Setting\tValue\r\nLag\t2\r\n"),
                                  std::string("Lexaret Run Setting\tValue\r\nLag\tmany\r\n"),
                                  std::string("Lexaret Run Setting\tValue\r\nCase sensitive\tperhaps\r\n"),
                                  std::string("Lexaret Run Setting\tValue\r\nLag\t2\t3\r\n")}) {
    test::WriteBytes(dir / "s.txt", bytes);
    EXPECT_THROW(ReadSettingsFile(dir.Name("s.txt")), TError) << bytes;
  }
  // Rows of later versions are passed over.
  test::WriteBytes(dir / "s.txt", "Lexaret Run Setting\tValue\r\nLag\t2\r\nColour\tblue\r\nOutput every\t4\r\n");
  EXPECT_EQ(ReadSettingsFile(dir.Name("s.txt")).every, 4u);
}

// Each text's own windows, those wholly inside it in the first pass, read
// back from a real run of two files, whatever the output every; each curve
// starts at its own file's first token.
TEST(ByText, EachFileGetsItsOwnWindows) {
  test::TTempDir dir;
  test::WriteBytes(dir / "a.txt", "a b c a b");
  test::WriteBytes(dir / "b.txt", "x y x y z x y");
  for (const std::uint32_t every : {1u, 2u}) {
    TRunSettings settings;
    settings.OutputStem = dir.Name("Out");
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 2;
    settings.OutputEvery = every;
    settings.FileList = {dir.Name("a.txt"), dir.Name("b.txt")};
    RunProcessing(settings);
    const TSeries series = TSeries::Read(dir.Name("Out-Series.txt"));
    EXPECT_EQ(LagOfSeries(series), 2u) << every;
    const auto curves = CurvesByText(series, ReadAveragesFile(dir.Name("OutAverage.txt")), "Out");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].name, "a.txt");
    EXPECT_EQ(curves[1].name, "b.txt");
    EXPECT_EQ(curves[1].offset, 5u);
    EXPECT_EQ(curves[1].length, 7u);
    // Lag 2: file a's windows end at its tokens 2 to 5, b's at 2 to 7 of its own.
    std::vector<std::uint64_t> ends;
    for (std::size_t k = curves[1].begin; k < curves[1].end; ++k) ends.push_back(series.Line(k).token - curves[1].offset);
    const std::vector<std::uint64_t> expected =
        every == 1 ? std::vector<std::uint64_t>{2, 3, 4, 5, 6, 7} : std::vector<std::uint64_t>{2, 4, 6};
    EXPECT_EQ(ends, expected);
    EXPECT_EQ(curves[0].end - curves[0].begin, every == 1 ? 4u : 2u);
    EXPECT_EQ(AveragesText(curves[0], {}), "types 2.000, hapax 2.000, entropy 1.000") << "from the averages file";

    const TScene scene = BuildByTextScene(curves, 0, static_cast<double>(LongestText(curves)), 640, 480);
    EXPECT_EQ(scene.polylines.size(), 8u);  // two curves in each of three charts, two swatches in the legend
    bool legend = false;
    for (const TScene::TText& text : scene.texts) legend = legend || text.text.rfind("b.txt (types", 0) == 0;
    EXPECT_TRUE(legend);
  }
}

}  // namespace
}  // namespace lexaret
