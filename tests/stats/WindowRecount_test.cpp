// The incremental window against a plain recount: random token streams over
// small vocabularies, every lag from 1 to 50, several files. Types and hapax
// legomena must match the recount exactly, the entropy a fresh sum over the
// window's counts within 1e-9, and each file's averages the mean over the
// windows wholly inside it.
#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "run/Sarvent.h"

namespace lexaret {
namespace {

struct TWindowFigures {
  std::uint64_t tokens, types, hapax;
  double entropy;
};

TWindowFigures Recount(const std::deque<std::u16string>& window, std::uint64_t tokens, std::uint32_t lag) {
  std::map<std::u16string, int> counts;
  for (const auto& word : window) ++counts[word];
  TWindowFigures figures{tokens, counts.size(), 0, 0};
  for (const auto& [word, count] : counts) {
    if (count == 1) ++figures.hapax;
    double q = static_cast<double>(count) / lag;
    figures.entropy -= q * std::log2(q);
  }
  return figures;
}

// An empty field at the very end is lost, as getline finds nothing after the last tab, so a line
// with an empty last column comes back one field short.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

TEST(WindowRecount, IncrementalWindowMatchesARecount) {
  std::mt19937 random(20261217);
  test::TTempDir dir;
  for (std::uint32_t lag = 1; lag <= 50; ++lag) {
    const int vocabulary = 1 + static_cast<int>(random() % 12);
    std::vector<std::vector<std::u16string>> files(1 + random() % 4);
    for (auto& file : files) {
      // Lengths run from 0 to 3 * lag + 9, so empty files and files shorter than the window turn
      // up as well as long ones.
      std::size_t length = random() % (3 * lag + 10);
      for (std::size_t k = 0; k < length; ++k) {
        file.push_back(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + random() % vocabulary)));
      }
    }

    TSarvent sarvent(dir.Name("r"), true, THow::JWhiteSpaces, lag, 1);
    std::vector<TWindowFigures> expected;
    // Declared outside the file loop, as is the token count: the window runs on from one file into
    // the next, and windows across a file border belong in the series too.
    std::deque<std::u16string> window;
    std::uint64_t tokens = 0;
    for (const auto& file : files) {
      std::u16string text;
      std::vector<TWindowFigures> inside;
      for (std::size_t k = 0; k < file.size(); ++k) {
        text += file[k] + u" ";
        window.push_back(file[k]);
        if (window.size() > lag) window.pop_front();
        ++tokens;
        if (window.size() == lag) {
          expected.push_back(Recount(window, tokens, lag));
          // k restarts with each file. With lag 3 the first window wholly inside a file ends at
          // its third word, k = 2; earlier ones still hold words of the file before.
          if (k + 1 >= lag) inside.push_back(expected.back());
        }
      }
      sarvent.ProcessText.TokenizeString(text);
      // Taken once for each file, even an empty one, before the next text goes in, or two files
      // would share one average.
      std::vector<std::string> averages = Fields(sarvent.ExportAveragesAndResetThem());
      ASSERT_EQ(averages.size(), 4u);
      EXPECT_EQ(averages[0], std::to_string(file.size()));
      if (inside.empty()) {
        EXPECT_EQ(averages[1], "N/A");
        continue;
      }
      double types = 0, hapax = 0, entropy = 0;
      for (const auto& w : inside) {
        types += w.types;
        hapax += w.hapax;
        entropy += w.entropy;
      }
      EXPECT_NEAR(std::stod(averages[1]), types / inside.size(), 1e-12) << "lag " << lag;
      EXPECT_NEAR(std::stod(averages[2]), hapax / inside.size(), 1e-12) << "lag " << lag;
      EXPECT_NEAR(std::stod(averages[3]), entropy / inside.size(), 1e-9) << "lag " << lag;
    }

    sarvent.DrainAndFlushSeries();
    std::string series = test::ReadBytes(dir / "r-Series.txt");
    std::stringstream lines(series);
    std::string line;
    std::getline(lines, line);  // header
    for (const TWindowFigures& want : expected) {
      ASSERT_TRUE(std::getline(lines, line)) << "lag " << lag;
      // An empty line is harmless here: size() - 1 wraps to the largest value, substr returns the
      // empty string, and the field count below fails the test.
      std::vector<std::string> got = Fields(line.substr(0, line.size() - 1));  // drop the CR
      ASSERT_EQ(got.size(), 4u);
      EXPECT_EQ(got[0], std::to_string(want.tokens));
      EXPECT_EQ(got[1], std::to_string(want.types)) << "lag " << lag << " token " << want.tokens;
      EXPECT_EQ(got[2], std::to_string(want.hapax)) << "lag " << lag << " token " << want.tokens;
      EXPECT_NEAR(std::stod(got[3]), want.entropy, 1e-9) << "lag " << lag << " token " << want.tokens;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "extra series line at lag " << lag;
  }
}

}  // namespace
}  // namespace lexaret
