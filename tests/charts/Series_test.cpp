// A series read back in bounded memory: the lines of a long series come
// back from the file when a view needs them, with the same values as when
// they are held, and a file changed since it was read is an error.
#include "charts/Series.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

const std::string kHeader = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

// A long series with gaps in its tokens, its values random, and the text
// of its file (entropy with a decimal comma, as some locales write it).
struct TRandomSeries {
  std::vector<TSeriesLine> lines;
  std::string text = kHeader;
  explicit TRandomSeries(std::size_t count, std::uint64_t seed = 11) {
    std::mt19937_64 random(seed);
    std::uint64_t token = 100;
    for (std::size_t k = 0; k < count; ++k) {
      token += 1 + (random() % 16 == 0 ? random() % 5000 : 0);
      const auto types = static_cast<std::uint32_t>(random() % 1000);
      const auto hapax = static_cast<std::uint32_t>(random() % 700);
      const std::uint64_t thousandths = random() % 100000;
      lines.push_back({token, {static_cast<double>(types), static_cast<double>(hapax), static_cast<double>(thousandths) / 1000}});
      char entropy[32];
      std::snprintf(entropy, sizeof entropy, "%llu,%03llu", static_cast<unsigned long long>(thousandths / 1000),
                    static_cast<unsigned long long>(thousandths % 1000));
      text += std::to_string(token) + "\t" + std::to_string(types) + "\t" + std::to_string(hapax) + "\t" + entropy +
              "\r\n";
    }
  }
};

// The columns the slow way: every line in turn, and where the lines that
// cross the view's edges meet them.
TMeasureColumns ReferenceColumns(const std::vector<TSeriesLine>& lines, std::size_t begin, std::size_t end,
                                 std::uint64_t offset, double from, double to, std::size_t count) {
  const TColumnMap map(from, to, count);
  const double viewFrom = from, viewTo = to;
  WidenRange(from, to);
  TMeasureColumns out(3, std::vector<TColumnRange>(map.Count()));
  const auto x = [&](std::size_t k) { return static_cast<double>(lines[k].token - offset); };
  for (std::size_t k = begin; k < end; ++k) {
    if (x(k) < from || x(k) > to) continue;
    const std::size_t c = map.Of(x(k));
    for (std::size_t m = 0; m < 3; ++m) out[m][c].Widen(lines[k].values[m], lines[k].values[m]);
  }
  for (std::size_t k = begin; k + 1 < end; ++k) {
    for (const auto& [edge, column] : {std::pair{viewFrom, std::size_t{0}}, std::pair{viewTo, map.Count() - 1}}) {
      const bool crosses = edge == viewFrom ? x(k) < from && x(k + 1) >= from : x(k) <= to && x(k + 1) > to;
      if (!crosses) continue;
      const double share = std::clamp((edge - x(k)) / (x(k + 1) - x(k)), 0.0, 1.0);
      for (std::size_t m = 0; m < 3; ++m) {
        const double value = lines[k].values[m] + (lines[k + 1].values[m] - lines[k].values[m]) * share;
        out[m][column].Widen(value, value);
      }
    }
  }
  return out;
}

// Zoomed in between two lines, the one line between them crosses the view
// from edge to edge; zoomed across some, the lines run to both edges.
TEST(Series, LinesRunToTheViewsEdges) {
  test::TTempDir dir;
  test::WriteBytes(dir / "s.txt", kHeader + "100\t10\t0\t1\r\n200\t20\t0\t1\r\n300\t10\t0\t1\r\n");
  const TSeries series = TSeries::Read(dir.Name("s.txt"));
  const struct {
    double from, to;
    double left, right;  // the types at the first and last column
  } cases[] = {{140, 160, 14, 16}, {150, 250, 15, 15}, {100, 300, 10, 10}};
  for (const auto& c : cases) {
    const TMeasureColumns columns = series.Columns(c.from, c.to, 10);
    ASSERT_TRUE(columns[0].front().any) << c.from;
    ASSERT_TRUE(columns[0].back().any) << c.from;
    EXPECT_DOUBLE_EQ(columns[0].front().min, c.left) << c.from;
    EXPECT_DOUBLE_EQ(columns[0].back().max, c.right) << c.from;
  }
}

void ExpectSameColumns(const TMeasureColumns& want, const TMeasureColumns& got, const std::string& what) {
  for (std::size_t m = 0; m < 3; ++m) {
    ASSERT_EQ(want[m].size(), got[m].size()) << what;
    for (std::size_t c = 0; c < want[m].size(); ++c) {
      ASSERT_EQ(want[m][c].any, got[m][c].any) << what << " measure " << m << " column " << c;
      if (!want[m][c].any) continue;
      ASSERT_EQ(want[m][c].min, got[m][c].min) << what << " measure " << m << " column " << c;
      ASSERT_EQ(want[m][c].max, got[m][c].max) << what << " measure " << m << " column " << c;
    }
  }
}

// The summaries are a shortcut, never another answer: held in memory or read
// back from the file through merged blocks, every view from the whole
// series down to a few points, from one column to more columns than points,
// and for a text's part of the series as the By text view asks, gives the
// columns of visiting every line.
TEST(Series, ColumnsAreExactHeldOrReadBack) {
  const TRandomSeries want(200000);
  test::TTempDir dir;
  test::WriteBytes(dir / "s.txt", want.text);
  const TSeries held = TSeries::Read(dir.Name("s.txt"));
  const TSeries readBack = TSeries::Read(dir.Name("s.txt"), {}, {0, 64 * TSeries::BlockBytes(3)});
  ASSERT_TRUE(held.LinesInMemory());
  ASSERT_FALSE(readBack.LinesInMemory());
  EXPECT_EQ(readBack.LinesPerBlock(), 4096u) << "200,000 lines in at most 64 blocks";
  std::mt19937_64 random(5);
  const double first = static_cast<double>(want.lines.front().token);
  const double last = static_cast<double>(want.lines.back().token);
  for (int round = 0; round < 200; ++round) {
    const double a = first - 50 + std::uniform_real_distribution<double>(0, last - first + 100)(random);
    const double span = (last - first) * std::pow(10.0, -std::uniform_real_distribution<double>(0, 5)(random));
    const std::size_t columns = 1 + random() % 3000;
    const std::string what = "round " + std::to_string(round);
    const TMeasureColumns reference = ReferenceColumns(want.lines, 0, want.lines.size(), 0, a, a + span, columns);
    ExpectSameColumns(reference, held.Columns(a, a + span, columns), what + " held");
    ExpectSameColumns(reference, readBack.Columns(a, a + span, columns), what + " read back");
    // A part of the lines, counted from a token of its own.
    const std::size_t begin = random() % want.lines.size();
    const std::size_t end = begin + random() % (want.lines.size() - begin + 1);
    const std::uint64_t offset = want.lines[begin].token - 1;
    const double x = std::uniform_real_distribution<double>(0, last - first)(random);
    ExpectSameColumns(ReferenceColumns(want.lines, begin, end, offset, x, x + span, columns),
                      readBack.Columns(begin, end, offset, x, x + span, columns), what + " part");
  }
}

// A zoomed range of 10,000 windows reads back exactly the lines of the file,
// and so do single lines and searches by token.
TEST(Series, LinesReadBackAreTheFilesLines) {
  const TRandomSeries want(50000, 3);
  test::TTempDir dir;
  test::WriteBytes(dir / "s.txt", want.text);
  const TSeries series = TSeries::Read(dir.Name("s.txt"), {}, {1000 * 32, 16 * TSeries::BlockBytes(3)});
  ASSERT_FALSE(series.LinesInMemory());
  EXPECT_EQ(series.Size(), want.lines.size());
  EXPECT_EQ(series.FirstToken(), want.lines.front().token);
  EXPECT_EQ(series.LastToken(), want.lines.back().token);
  for (std::size_t k = 20000; k < 30000; ++k) ASSERT_EQ(series.Line(k), want.lines[k]) << k;
  for (const std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{49999}}) {
    EXPECT_EQ(series.Line(k), want.lines[k]);
    EXPECT_EQ(series.LowerBound(want.lines[k].token), k);
    EXPECT_EQ(series.LowerBound(want.lines[k].token - 1), k - (k > 0 && want.lines[k - 1].token == want.lines[k].token - 1));
  }
  EXPECT_EQ(series.LowerBound(0), 0u);
  EXPECT_EQ(series.LowerBound(want.lines.back().token + 1), want.lines.size());
  // Whatever its length, it holds its blocks and one block's lines.
  EXPECT_LE(series.MemoryBytes(), 16 * TSeries::BlockBytes(3) + 2 * 4096 * 32);
}

// A series file changed after it was read is not read back as the same
// series: whatever was done to it, a view gives the error, never other
// values. Lines added after its end change nothing read.
TEST(Series, AFileChangedSinceItWasReadIsAnError) {
  const TRandomSeries want(20000, 7);
  const std::string changed = "The file has changed since it was read for the charts; open it again";
  struct {
    const char* name;
    void (*change)(const std::filesystem::path& file, const std::string& text);
    bool error;
  } cases[] = {
      {"cut", [](const std::filesystem::path& file, const std::string& text) {
         test::WriteBytes(file, text.substr(0, text.size() / 2));
       }, true},
      {"a value changed in place", [](const std::filesystem::path& file, const std::string& text) {
         std::string other = text;
         other[other.size() - 5] = other[other.size() - 5] == '1' ? '2' : '1';
         test::WriteBytes(file, other);
       }, true},
      {"replaced by another with the same lines", [](const std::filesystem::path& file, const std::string& text) {
         test::WriteBytes(file.string() + ".new", text);
         std::filesystem::rename(file.string() + ".new", file);
       }, true},
      {"lines added", [](const std::filesystem::path& file, const std::string& text) {
         test::WriteBytes(file, text + "999999999\t1\t1\t0\r\n");
       }, false},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    test::WriteBytes(dir / "s.txt", want.text);
    const TSeries series = TSeries::Read(dir.Name("s.txt"), {}, {0, 16 * TSeries::BlockBytes(3)});
    c.change(dir / "s.txt", want.text);
    try {
      const TSeriesLine line = series.Line(19999);
      EXPECT_FALSE(c.error) << c.name;
      EXPECT_EQ(line, want.lines[19999]) << c.name;
      series.Columns(0, 1e12, 100);
    } catch (const TError& error) {
      EXPECT_TRUE(c.error) << c.name;
      EXPECT_EQ(ErrorForDisplay(error), "Cannot read file \"" + test::Shown(dir / "s.txt") + "\". " + changed + ".")
          << c.name;
    }
  }
  test::TTempDir dir;
  test::WriteBytes(dir / "s.txt", want.text);
  const TSeries series = TSeries::Read(dir.Name("s.txt"), {}, {0, 16 * TSeries::BlockBytes(3)});
  std::filesystem::remove(dir / "s.txt");
  EXPECT_THROW(series.Columns(0, 1e12, 100), TError) << "removed";
}

}  // namespace
}  // namespace lexaret
