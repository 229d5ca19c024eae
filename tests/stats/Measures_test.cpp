// The nineteen measures: each against a 60-digit reference on a table of
// windows that includes every undefined case and the extreme lags; the exact
// sums behind the per-file means; and the window's token-by-token upkeep of
// what the measures need, against a recount of every window from scratch.
#include "stats/Measures.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <gtest/gtest.h>

#include "stats/RandomWindowCounts.h"

#include "TestSupport.h"
#include "numeric/DoubleDouble.h"
#include "stats/TextSequence.h"
#include "numeric/ExactSum.h"
#include "numeric/Exponential.h"
#include "run/Sarvent.h"
#include "stats/MeasureMeans.h"

namespace lexaret {
namespace {

// The two kinds of measure set are apart: neither asked about the other's
// members, made from the other or mixed with it.
template <class TSet, class TMember>
concept CanAsk = requires(TSet set, TMember member) { Has(set, member); };
template <class TOne, class TOther>
concept CanMix = requires(TOne one, TOther other) { one | other; };
static_assert(CanAsk<TMeasureSet, TMeasure> && CanAsk<TOrderSet, TOrderMeasure>);
static_assert(!CanAsk<TMeasureSet, TOrderMeasure> && !CanAsk<TOrderSet, TMeasure>);
static_assert(!std::is_convertible_v<TMeasureSet, TOrderSet> && !std::is_convertible_v<std::uint32_t, TMeasureSet>);
static_assert(!CanMix<TMeasureSet, TOrderSet> && CanMix<TOrderSet, TOrderSet>);

struct TReferenceWindow {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> frequencies;  // {count, types with it}
  double entropy;
  double measures[kMeasureCount];
};

const TReferenceWindow kReference[] = {
#pragma push_macro("NAN")
#undef NAN
#define NAN std::numeric_limits<double>::quiet_NaN()
#include "stats/MeasuresReference.inc"
#pragma pop_macro("NAN")
};

TWindowCounts CountsOf(const TReferenceWindow& w, std::uint32_t& lag) {
  TWindowCounts counts;
  std::uint64_t n = 0;
  for (const auto& [c, m] : w.frequencies) n += c * m;
  lag = static_cast<std::uint32_t>(n);
  for (const auto& [c, m] : w.frequencies) {
    counts.types += m;
    if (c == 1) counts.hapax += m;
    if (c == 2) counts.dislegomena += m;
    counts.squares += c * c * m;
    counts.hdd += HddTerm(lag, static_cast<std::uint32_t>(c), kHddSample) * m;
    counts.countLogs += CountLogTerm(lag, static_cast<std::uint32_t>(c), 0) * m;
  }
  counts.entropy = w.entropy;
  return counts;
}

TEST(Measures, EachWithinOneTenTrillionthOfTheExactValue) {
  for (const TReferenceWindow& w : kReference) {
    std::uint32_t lag;
    const TWindowCounts counts = CountsOf(w, lag);
    TMeasureValues values(lag);
    for (int m = 0; m < kMeasureCount; ++m) {
      const TMeasure measure = static_cast<TMeasure>(m);
      const double want = w.measures[m];
      // Twice: computed, then from the table.
      for (int round = 0; round < 2; ++round) {
        const double got = values.Value(measure, counts);
        const std::string what = std::string(MeasureInfo(measure).shortName) + " at N = " + std::to_string(lag) +
                                 ", V = " + std::to_string(counts.types);
        if (std::isnan(want)) {
          EXPECT_TRUE(std::isnan(got)) << what << ": N/A expected, got " << got;
        } else {
          // Evenness from the exact sum of c log2 c: within 2 units of the
          // last place (it once took the series' H, which drifts).
          const double tolerance = measure == TMeasure::kEvenness ? 4.5e-16 : 1e-13;
          EXPECT_LE(std::abs(got - want), tolerance * std::abs(want)) << what << ": " << got << " for " << want;
        }
      }
    }
  }
}

struct THddCase {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> frequencies;
  std::uint32_t sample;
  double value;
};

const THddCase kHddCases[] = {
#pragma push_macro("NAN")
#undef NAN
#define NAN std::numeric_limits<double>::quiet_NaN()
#define LEXARET_HDD_CASES
#include "stats/TextMeasuresReference.inc"
#undef LEXARET_HDD_CASES
#pragma pop_macro("NAN")
};

// HD-D for samples other than 42 (a user's setting): 1 (the TTR), 35, 50
// and 1000 (undefined in the smaller windows).
TEST(Measures, HddForAnySampleSize) {
  for (const THddCase& c : kHddCases) {
    std::uint64_t n = 0;
    for (const auto& [count, types] : c.frequencies) n += count * types;
    const auto lag = static_cast<std::uint32_t>(n);
    TWindowCounts counts;
    for (const auto& [count, types] : c.frequencies) {
      counts.types += types;
      counts.hdd += HddTerm(lag, static_cast<std::uint32_t>(count), c.sample) * types;
    }
    TMeasureValues values(lag, c.sample);
    const double got = values.Value(TMeasure::kHdd, counts);
    const std::string what = "HD-D of a sample of " + std::to_string(c.sample) + " at N = " + std::to_string(n);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(got)) << what;
    } else {
      EXPECT_NEAR(got, c.value, 1e-15 * c.value) << what;
    }
  }
}

// exp in double-double against 45-digit values (Python's decimal).
TEST(Measures, ExponentialInDoubleDouble) {
  const struct {
    double x;
    const char* want;
  } cases[] = {
      {0, "1"},
      {1, "2.718281828459045235360287471352662497757"},
      {-0.5, "0.6065306597126334236037995349911804534419"},
      {22.18070977791825, "4294967295.99999681272632852388700049620712731"},
      {-37.5, "5.17555500580186853485109070573882994602481047E-17"},
  };
  for (const auto& c : cases) {
    const TDD got = ExponentialDD({c.x, 0});
    const long double want = std::strtold(c.want, nullptr);
    EXPECT_LE(std::abs((static_cast<long double>(got.hi) + got.lo - want) / want), 1e-18L) << c.x;
  }
}

// Sums that rounding would spoil, in every order: the exact sum is rounded
// once, and the same whatever the order.
TEST(Measures, ExactSumsRoundOnce) {
  const struct {
    std::vector<double> values;
    double want;
  } cases[] = {
      {{1e308, 1, -1e308}, 1},
      {{1, 1e-30, -1}, 1e-30},
      {{0.1, 0.2, 0.3}, 0.6},  // (0.1 + 0.2) + 0.3 in doubles gives 0.6000000000000001
      {{3, -5, 1.5}, -0.5},
      {{4.9406564584124654e-324, 4.9406564584124654e-324}, 9.8813129168249309e-324},
      {{1.7976931348623157e308, -1.7976931348623157e308, -2.5}, -2.5},
      // Ties go to even: 2^53 + 1 is halfway between 2^53 and 2^53 + 2.
      {{9007199254740992.0, 1}, 9007199254740992.0},
      {{9007199254740992.0, 1, 1e-300}, 9007199254740994.0},
      {{}, 0},
  };
  std::mt19937 random(3);
  for (const auto& c : cases) {
    std::vector<double> values = c.values;
    for (int order = 0; order < 6; ++order) {
      TExactSum sum;
      for (double v : values) sum.Add(v);
      EXPECT_EQ(sum.Value(), c.want) << order;
      std::shuffle(values.begin(), values.end(), random);
    }
  }
  // Many additions: the carries are propagated on the way.
  TExactSum many;
  for (int k = 0; k < 3000000; ++k) many.Add(k % 2 == 0 ? 0.1 : -0.1);
  EXPECT_EQ(many.Value(), 0);
}

// docs/measures.md's table is the measures' own table, row for row: the
// names, formulas and undefined cases a user reads are the ones computed.
// The 128-bit sums reach a double by integer steps: the same nearest double
// as the compiler's conversion, ties to even, at every length; and back.
TEST(Measures, WideIntegersToTheNearestDouble) {
  std::mt19937_64 random(99);
  std::vector<unsigned __int128> values = {0, 1, (static_cast<unsigned __int128>(1) << 64) - 1,
                                           static_cast<unsigned __int128>(1) << 64, ~static_cast<unsigned __int128>(0)};
  for (int shift = 64; shift < 128; ++shift) {
    const unsigned __int128 base = static_cast<unsigned __int128>(1) << shift;
    const unsigned __int128 unit = static_cast<unsigned __int128>(1) << (shift - 53);  // the last kept bit
    for (const unsigned __int128 m : {unit / 2, unit / 2 + 1, unit / 2 - 1, unit + unit / 2, unit - 1, unit}) {
      values.push_back(base + m);  // ties both ways, and either side of them
      values.push_back(base + 2 * unit + m);
    }
    for (int k = 0; k < 50; ++k) values.push_back(base | (static_cast<unsigned __int128>(random()) << 64 | random()) >> (128 - shift));
  }
  for (const unsigned __int128 v : values) {
    EXPECT_EQ(detail::ToDouble(v), static_cast<double>(v)) << static_cast<double>(v);
    const double whole = static_cast<double>(v);
    if (whole < 0x1p128) EXPECT_TRUE(detail::WholeOf(whole) == static_cast<unsigned __int128>(whole));
  }
}

// The means of the measures of a pair (V with V1, V2 or S2) come from
// windows counted by their pair, and past the table's room from the
// windows one by one: either way the exact sum of every window's value,
// rounded once, to the bit.
TEST(Measures, MeansByPairsAreTheWindowsOwnSums) {
  constexpr std::uint32_t kLag = 5000;
  const TMeasureSet pairs = TMeasureSet::Of(TMeasure::kSichel) |
                            TMeasureSet::Of(TMeasure::kMichea) |
                            TMeasureSet::Of(TMeasure::kHonore) |
                            TMeasureSet::Of(TMeasure::kHerdanVm) |
                            TMeasureSet::Of(TMeasure::kJarvis);
  std::mt19937_64 random(5);
  // Few pairs, then more distinct pairs than the table holds.
  for (const std::size_t distinct : {std::size_t{50}, TPairCounts::kMostPairs + 30000}) {
    TMeasureMeans means(kLag, pairs);
    TMeasureValues values(kLag);
    const std::vector<TMeasure> chosen = MeasuresOf(pairs);
    std::vector<TExactSum> sums(chosen.size());
    std::vector<std::uint64_t> counted(chosen.size(), 0);
    for (std::size_t k = 0; k < 3 * distinct; ++k) {
      const std::uint64_t pick = k < distinct ? k : random() % distinct;
      TWindowCounts w;
      w.types = 2 + pick % 3000;
      w.hapax = pick % (w.types + 1);          // V1 = V too: Honore undefined
      w.dislegomena = (pick / 7) % (w.types - w.hapax + 1);
      w.squares = kLag + pick * 3;             // S2 >= N
      means.Add(w);
      for (std::size_t m = 0; m < chosen.size(); ++m) {
        const double value = values.Value(chosen[m], w);
        if (value != value) continue;
        sums[m].Add(value);
        ++counted[m];
      }
    }
    const std::vector<double> got = means.TakeMeans();
    ASSERT_EQ(got.size(), chosen.size());
    for (std::size_t m = 0; m < chosen.size(); ++m) {
      EXPECT_EQ(got[m], sums[m].Value() / static_cast<double>(counted[m]))
          << MeasureInfo(chosen[m]).shortName << ", " << distinct << " pairs";
    }
  }
}

TEST(Measures, TheDocumentationsTableIsTheTable) {
  std::ifstream docs(std::string(LEXARET_SOURCE_DIR) + "/docs/measures.md");
  ASSERT_TRUE(docs.is_open());
  std::vector<std::string> rows;
  bool inTable = false;
  for (std::string line; std::getline(docs, line);) {
    if (line.rfind("| short name |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("| ", 0) != 0) break;
    rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kMeasureCount));
  for (int m = 0; m < kMeasureCount; ++m) {
    const TMeasureInfo& info = MeasureInfo(static_cast<TMeasure>(m));
    const std::string undefined = *info.undefined != '\0' ? info.undefined : "\u2014";
    EXPECT_EQ(rows[m], std::string("| ") + info.shortName + " | " + info.name + " | " + info.formula + " | " +
                           undefined + " |");
  }
}

// What the window keeps and how each mean is summed follow from the table:
// a measure summed by V depends on V alone, and only HD-D and evenness need
// the sums that cost the window work per token.
TEST(Measures, TheTableIsConsistent) {
  for (int m = 0; m < kMeasureCount; ++m) {
    const TMeasureInfo& info = MeasureInfo(static_cast<TMeasure>(m));
    if (info.mean == TMeanKind::kByTypes) {
      EXPECT_EQ(info.inputs, kInputV) << info.shortName;
    }
    if (info.mean == TMeanKind::kOfSquares) {
      EXPECT_EQ(info.inputs, kInputS2) << info.shortName;
    }
    if (info.mean == TMeanKind::kOfHddSums) {
      EXPECT_EQ(info.inputs, kInputHddSum) << info.shortName;
    }
    EXPECT_EQ(SumsNeededBy(TMeasureSet::Of(static_cast<TMeasure>(m))), info.inputs) << info.shortName;
  }
  EXPECT_EQ(SumsNeededBy(kAllMeasures) & (kInputHddSum | kInputCountLogs), kInputHddSum | kInputCountLogs);
  EXPECT_EQ(SumsNeededBy({}), 0u);
}

TEST(Measures, ListsOfShortNames) {
  const struct {
    const char* list;
    bool ok;
    TMeasureSet set;
    const char* unknown;
  } cases[] = {
      {"ttr", true, TMeasureSet::Of(TMeasure::kTtr), ""},
      {"hdd,ttr", true, TMeasureSet::Of(TMeasure::kTtr) | TMeasureSet::Of(TMeasure::kHdd), ""},
      {"all", true, kAllMeasures, ""},
      {"ttr,,yule", false, {}, ""},
      {"TTR", false, {}, "TTR"},
      {"ttr,bogus", false, {}, "bogus"},
      {"", false, {}, ""},
  };
  for (const auto& c : cases) {
    TMeasureSet set;
    std::string unknown;
    EXPECT_EQ(ParseMeasureList(c.list, set, unknown), c.ok) << c.list;
    if (c.ok) {
      EXPECT_EQ(set, c.set) << c.list;
    } else {
      EXPECT_EQ(unknown, c.unknown) << c.list;
    }
  }
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

void ExpectClose(const std::string& got, double want, const std::string& what) {
  if (std::isnan(want)) {
    EXPECT_EQ(got, "N/A") << what;
  } else {
    ASSERT_NE(got, "N/A") << what;
    EXPECT_LE(std::abs(std::stod(got) - want), 1e-12 * std::abs(want) + 1e-300) << what << ": " << got;
  }
}

// What the measures take of `tokens` (a window, or a whole text of N
// tokens), counted from scratch.
template <class TTokens>
TWindowCounts Recount(const TTokens& tokens, std::uint32_t n) {
  std::map<int, std::uint32_t> counts;
  for (int word : tokens) ++counts[word];
  TWindowCounts w;
  for (const auto& [word, c] : counts) {
    ++w.types;
    w.hapax += c == 1;
    w.dislegomena += c == 2;
    w.squares += std::uint64_t{c} * c;
    w.hdd += HddTerm(n, c, kHddSample);
    w.countLogs += CountLogTerm(n, c, 0);
    const double q = static_cast<double>(c) / n;
    w.entropy -= q * std::log2(q);
  }
  return w;
}

// The window keeps V2, S2 and the HD-D sum token by token; a recount of
// every window from scratch gives the same measures in the measures file,
// and each file's means are those of its windows, left out where the
// measure is undefined. Lags around 42 reach HD-D.
TEST(Measures, WindowUpkeepMatchesARecount) {
  std::mt19937 random(20261218);
  test::TTempDir dir;
  for (const std::uint32_t lag : {1u, 2u, 3u, 7u, 41u, 42u, 43u, 60u}) {
    const int vocabulary = 1 + static_cast<int>(random() % 30);
    std::vector<std::vector<int>> files(1 + random() % 3);
    for (auto& file : files) {
      const std::size_t length = random() % (3 * lag + 20);
      for (std::size_t k = 0; k < length; ++k) file.push_back(static_cast<int>(random() % vocabulary));
    }
    TSarvent sarvent(dir.Name("m"), true, THow::JWhiteSpaces, lag, 1, ProcessLocale(), kAllMeasures);
    TMeasureValues values(lag);
    std::vector<std::pair<std::uint64_t, std::vector<double>>> expected;
    std::deque<int> window;
    std::uint64_t tokens = 0;
    for (const auto& file : files) {
      std::u16string text;
      std::vector<std::vector<double>> inside;
      for (std::size_t k = 0; k < file.size(); ++k) {
        text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + file[k])) + u" ";
        window.push_back(file[k]);
        if (window.size() > lag) window.pop_front();
        ++tokens;
        if (window.size() != lag) continue;
        const TWindowCounts w = Recount(window, lag);
        std::vector<double> row;
        for (int m = 0; m < kMeasureCount; ++m) row.push_back(values.Value(static_cast<TMeasure>(m), w));
        expected.emplace_back(tokens, row);
        if (k + 1 >= lag) inside.push_back(row);
      }
      sarvent.ProcessText.TokenizeString(text);
      sarvent.ExportAveragesAndResetThem();
      // The whole text's measures: its own counts, N its tokens.
      const std::vector<std::string> whole = Fields(sarvent.ExportTextValuesAndResetThem());
      ASSERT_EQ(whole.size(), static_cast<std::size_t>(kMeasureCount));
      {
        const auto n = static_cast<std::uint32_t>(file.size());
        const TWindowCounts w = Recount(file, n);
        for (int m = 0; m < kMeasureCount; ++m) {
          const std::string what = "whole-text " + std::string(MeasureInfo(static_cast<TMeasure>(m)).shortName) +
                                   " of " + std::to_string(n) + " tokens";
          if (n == 0) {
            EXPECT_EQ(whole[m], "N/A") << what;
          } else {
            TMeasureValues values(n);
            ExpectClose(whole[m], values.Value(static_cast<TMeasure>(m), w), what);
          }
        }
      }
      const std::vector<std::string> means = Fields(sarvent.ExportMeasureMeansAndResetThem());
      ASSERT_EQ(means.size(), static_cast<std::size_t>(kMeasureCount));
      for (int m = 0; m < kMeasureCount; ++m) {
        long double sum = 0;
        std::size_t counted = 0;
        for (const auto& row : inside) {
          if (std::isnan(row[m])) continue;
          sum += row[m];
          ++counted;
        }
        ExpectClose(means[m], counted == 0 ? std::nan("") : static_cast<double>(sum / counted),
                    "mean of " + std::string(MeasureInfo(static_cast<TMeasure>(m)).shortName) + " at lag " +
                        std::to_string(lag));
      }
    }
    sarvent.DrainAndFlushSeries();
    std::stringstream lines(test::ReadBytes(dir / "m-Measures.txt"));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(Fields(line.substr(0, line.size() - 1)).size(), 1u + kMeasureCount);
    for (const auto& [token, row] : expected) {
      ASSERT_TRUE(std::getline(lines, line)) << "lag " << lag;
      const std::vector<std::string> got = Fields(line.substr(0, line.size() - 1));
      ASSERT_EQ(got.size(), 1u + kMeasureCount);
      EXPECT_EQ(got[0], std::to_string(token));
      for (int m = 0; m < kMeasureCount; ++m) {
        ExpectClose(got[1 + m], row[m],
                    std::string(MeasureInfo(static_cast<TMeasure>(m)).shortName) + " at lag " + std::to_string(lag) +
                        " token " + std::to_string(token));
      }
    }
    EXPECT_FALSE(std::getline(lines, line)) << "an extra line at lag " << lag;
  }
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// Evenness remembered by its inputs is evenness: the same bits as computed
// afresh, for windows that come back and for others that share the table's
// places with them (100,000 profiles in a table of 16,384).
TEST(Measures, EvennessRememberedIsEvennessComputed) {
  const std::vector<TWindowCounts> windows = test::RandomWindowCounts(100000, 7);
  TMeasureValues remembered(100);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t k = 0; k < windows.size(); k += round + 1) {
      TMeasureValues fresh(100);  // a few calls: never remembers
      const double want = fresh.Evenness(windows[k]), got = remembered.Evenness(windows[k]);
      ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << k;
    }
  }
}

}  // namespace
}  // namespace lexaret
