#include "numeric/NaturalLog.h"

#include <cmath>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace lexaret {
namespace {

struct TReferencePair {
  std::uint32_t c, lag;
  std::uint64_t bits;
};
#include "numeric/NaturalLogReference.inc"

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Every entropy term of every lag up to 2000 takes ln(c/L): all of them,
// bit for bit, as the 250-bit reference rounds them.
TEST(NaturalLog, EveryTermOfLagsUpTo2000MatchesTheReference) {
  std::uint64_t fnv = 0xCBF29CE484222325ull;
  for (std::uint32_t lag = 1; lag <= 2000; ++lag) {
    for (std::uint32_t c = 1; c <= lag; ++c) {
      std::uint64_t bits = Bits(NaturalLog(static_cast<double>(c) / lag));
      for (int k = 0; k < 8; ++k) {
        fnv = (fnv ^ (bits & 0xFF)) * 0x100000001B3ull;
        bits >>= 8;
      }
    }
  }
  EXPECT_EQ(fnv, kAllTermsFnv1a);
}

// The pairs a C library gets wrong, one by one, so a failure names them.
TEST(NaturalLog, PairsThatCLibrariesMisroundAreRight) {
  for (const TReferencePair& pair : kMisroundedPairs) {
    const double q = static_cast<double>(pair.c) / pair.lag;
    EXPECT_EQ(Bits(NaturalLog(q)), pair.bits) << "ln(" << pair.c << "/" << pair.lag << ")";
  }
}

// Whenever the table-driven or the double-double evaluation is sure of its
// rounding, the exact 256-bit one agrees: on doubles of every size, around
// 1 where ln is smallest, around the edges of the table's intervals, and on
// the quotients the entropy terms take. The table leaves few to the series.
TEST(NaturalLog, EveryEvaluationAgreesWithTheExactOne) {
  std::mt19937_64 random(42);
  int tableUndecided = 0, seriesUndecided = 0, rounds = 0;
  for (int round = 0; round < 1000000; ++round) {
    double x;
    switch (round % 5) {
      case 0:
        x = FromBits(random() & 0x7FEFFFFFFFFFFFFFull);  // any positive finite double
        break;
      case 1:
        x = FromBits(Bits(1.0) + (random() % 2000000) - 1000000);  // near 1
        break;
      case 2:
        // Near an interval's edge: 7 bits after the leading one, then a
        // few units in the last place either way.
        x = FromBits(((random() % 2046 + 1) << 52) | ((random() % 128) << 45)) *
            (1 + static_cast<double>(static_cast<std::int64_t>(random() % 64) - 32) * 0x1p-52);
        break;
      case 3:
        x = FromBits(random() % 0x0010000000000000ull + 1);  // subnormal
        break;
      default:
        x = static_cast<double>(random() % 100000 + 1) / static_cast<double>(random() % 100000 + 100000);
    }
    if (!(x > 0) || x > std::numeric_limits<double>::max()) continue;
    ++rounds;
    double table, series;
    const double exact = detail::NaturalLogExact(x);
    if (detail::NaturalLogTable(x, table)) {
      ASSERT_EQ(Bits(table), Bits(exact)) << std::hexfloat << x;
    } else {
      ++tableUndecided;
    }
    if (detail::NaturalLogSeries(x, series)) {
      ASSERT_EQ(Bits(series), Bits(exact)) << std::hexfloat << x;
    } else {
      ++seriesUndecided;
    }
    ASSERT_EQ(Bits(NaturalLog(x)), Bits(exact)) << std::hexfloat << x;
  }
  EXPECT_LT(tableUndecided, rounds / 200);
  EXPECT_LT(seriesUndecided, 10);
}

TEST(NaturalLog, EdgesOfTheDomain) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    std::uint64_t bits;
  } cases[] = {
      {1.0, Bits(0.0)},
      {2.0, 0x3FE62E42FEFA39EFull},                       // ln 2
      {0.5, 0xBFE62E42FEFA39EFull},                       // -ln 2
      {std::numeric_limits<double>::denorm_min(), 0xC0874385446D71C3ull},  // -744.44...
      {std::numeric_limits<double>::max(), 0x40862E42FEFA39EFull},         // 709.78...
      {0.0, Bits(-inf)},
      {inf, Bits(inf)},
  };
  for (const auto& c : cases) EXPECT_EQ(Bits(NaturalLog(c.x)), c.bits) << std::hexfloat << c.x;
  EXPECT_TRUE(std::isnan(NaturalLog(-1.0)));
  EXPECT_TRUE(std::isnan(NaturalLog(std::numeric_limits<double>::quiet_NaN())));
  // Just below and above 1: ln is then about -2^-53 and 2^-52.
  EXPECT_EQ(NaturalLog(std::nextafter(1.0, 0.0)), -0x1p-53);
  EXPECT_EQ(NaturalLog(std::nextafter(1.0, 2.0)), 0x1.fffffffffffffp-53);
}

}  // namespace
}  // namespace lexaret
