// Both evaluations reduce x = m * 2^k with m in [1/sqrt(2), sqrt(2)) and use
//   ln(x) = k ln(2) + 2 atanh(s),   s = (m - 1) / (m + 1),   |s| < 0.172,
//   atanh(s) = s + s^3/3 + s^5/5 + ...
// which needs no table and no other logarithm: ln(2) itself is 2 atanh(1/3).
//
// The fast evaluation works in double-double (about 104 bits) and errs by
// far less than 2^-88 of its result (measured against 200-bit references;
// see the tests). When the result +/- that bound rounds to one double, that
// double is the correctly rounded ln(x). Otherwise the exact evaluation
// works in 256-bit fixed point, whose error of some 2^-248 is far below the
// closest that ln of any double comes to a rounding boundary (about 2^-118
// relative), so its rounding is always right.
//
// Every step is an IEEE operation on doubles or on integers, and the build
// forbids contracting a*b+c into one rounding, so the bits are the same on
// every compiler, system and processor.
#include "numeric/NaturalLog.h"

#include "numeric/DoubleDouble.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace lexaret {
namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }


// sqrt(2) * 2^52, rounded up: mantissas from here on are halved.
constexpr std::uint64_t kSqrt2Mantissa = 6369051672525773ull;

// x = m * 2^k as m = mantissa / 2^shift, mantissa in [2^52, 2^53) and m in
// [1/sqrt(2), sqrt(2)).
struct TReduced {
  std::uint64_t mantissa;
  int shift;  // 52 or 53
  int k;
};

TReduced Reduce(double x) {
  const std::uint64_t bits = Bits(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent;  // x = mantissa * 2^exponent
  if (biased == 0) {
    exponent = -1074;
    while (mantissa < (std::uint64_t{1} << 52)) {
      mantissa <<= 1;
      --exponent;
    }
  } else {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const int shift = mantissa >= kSqrt2Mantissa ? 53 : 52;
  return TReduced{mantissa, shift, exponent + shift};
}

// ln(2) to 106 bits.

// |s| < 0.172, so s^2 < 0.0295 and 24 terms reach past 2^-120.
constexpr int kTerms = 24;

// 1/(2j + 1) for j = 0 .. kTerms - 1, to double-double accuracy.
const TDD* OddReciprocals() {
  static const struct TTable {
    TDD value[kTerms];
    TTable() {
      for (int j = 0; j < kTerms; ++j) value[j] = Divide(TDD{1, 0}, TDD{2.0 * j + 1, 0});
    }
  } table;
  return table.value;
}

// ---- 256-bit fixed point ------------------------------------------------

using TWide = unsigned __int128;

// limb[4] is the whole part, limb[3] .. limb[0] the fraction from the top.
struct TFixed {
  std::uint64_t limb[5] = {};
};

bool IsZero(const TFixed& a) {
  for (std::uint64_t l : a.limb) {
    if (l != 0) return false;
  }
  return true;
}

int Compare(const TFixed& a, const TFixed& b) {
  for (int i = 4; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

TFixed Add(const TFixed& a, const TFixed& b) {
  TFixed r;
  TWide carry = 0;
  for (int i = 0; i < 5; ++i) {
    const TWide sum = static_cast<TWide>(a.limb[i]) + b.limb[i] + carry;
    r.limb[i] = static_cast<std::uint64_t>(sum);
    carry = sum >> 64;
  }
  return r;
}

// REQUIRES: a >= b.
TFixed Subtract(const TFixed& a, const TFixed& b) {
  TFixed r;
  std::uint64_t borrow = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint64_t d = a.limb[i] - b.limb[i];
    const std::uint64_t next = (a.limb[i] < b.limb[i]) || (d < borrow) ? 1 : 0;
    r.limb[i] = d - borrow;
    borrow = next;
  }
  return r;
}

// The product, truncated to 256 fraction bits. REQUIRES: the whole part of
// the product fits in 64 bits.
TFixed Multiply(const TFixed& a, const TFixed& b) {
  std::uint64_t product[10] = {};
  for (int i = 0; i < 5; ++i) {
    TWide carry = 0;
    for (int j = 0; j < 5; ++j) {
      const TWide p = static_cast<TWide>(a.limb[i]) * b.limb[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
    product[i + 5] = static_cast<std::uint64_t>(carry);
  }
  TFixed r;
  for (int i = 0; i < 5; ++i) r.limb[i] = product[i + 4];
  return r;
}

TFixed MultiplySmall(const TFixed& a, std::uint64_t factor) {
  TFixed r;
  TWide carry = 0;
  for (int i = 0; i < 5; ++i) {
    const TWide p = static_cast<TWide>(a.limb[i]) * factor + carry;
    r.limb[i] = static_cast<std::uint64_t>(p);
    carry = p >> 64;
  }
  return r;
}

TFixed DivideSmall(const TFixed& a, std::uint64_t divisor) {
  TFixed r;
  TWide remainder = 0;
  for (int i = 4; i >= 0; --i) {
    const TWide part = (remainder << 64) | a.limb[i];
    r.limb[i] = static_cast<std::uint64_t>(part / divisor);
    remainder = part % divisor;
  }
  return r;
}

// numerator / denominator. REQUIRES: numerator < denominator < 2^63.
TFixed Ratio(std::uint64_t numerator, std::uint64_t denominator) {
  TFixed r;
  TWide remainder = numerator;
  for (int i = 3; i >= 0; --i) {
    const TWide part = remainder << 64;
    r.limb[i] = static_cast<std::uint64_t>(part / denominator);
    remainder = part % denominator;
  }
  return r;
}

// atanh(numerator / denominator) for a ratio well below 1.
TFixed Atanh(std::uint64_t numerator, std::uint64_t denominator) {
  const TFixed s = Ratio(numerator, denominator);
  const TFixed s2 = Multiply(s, s);
  TFixed term = s;
  TFixed sum = s;
  for (std::uint64_t j = 1;; ++j) {
    term = Multiply(term, s2);
    if (IsZero(term)) break;
    sum = Add(sum, DivideSmall(term, 2 * j + 1));
  }
  return sum;
}

const TFixed& FixedLn2() {
  static const TFixed ln2 = [] {
    const TFixed half = Atanh(1, 3);
    return Add(half, half);
  }();
  return ln2;
}

std::uint64_t BitsAt(const TFixed& a, int from, int count) {
  std::uint64_t out = 0;
  for (int k = count - 1; k >= 0; --k) {
    const int bit = from + k;
    out = (out << 1) | ((a.limb[bit / 64] >> (bit % 64)) & 1);
  }
  return out;
}

bool AnyBitBelow(const TFixed& a, int end) {
  for (int bit = 0; bit < end; ++bit) {
    if ((a.limb[bit / 64] >> (bit % 64)) & 1) return true;
  }
  return false;
}

// The nearest double to a non-zero magnitude (ties to even).
double RoundToDouble(const TFixed& a) {
  int top = 319;
  while (((a.limb[top / 64] >> (top % 64)) & 1) == 0) --top;
  std::uint64_t mantissa = BitsAt(a, top - 52, 53);
  const bool roundBit = BitsAt(a, top - 53, 1) != 0;
  const bool sticky = AnyBitBelow(a, top - 53);
  if (roundBit && (sticky || (mantissa & 1))) {
    ++mantissa;
    if (mantissa == (std::uint64_t{1} << 53)) {
      mantissa >>= 1;
      ++top;
    }
  }
  return static_cast<double>(mantissa) * PowerOfTwo(top - 52 - 256);
}


// ln(x) in double-double by the series, with an error far below 2^-88 of
// the result. REQUIRES: x positive and finite.
}  // namespace

namespace detail {
TDD NaturalLogDD(double x) {
  const TReduced r = Reduce(x);
  const double m = static_cast<double>(r.mantissa) * PowerOfTwo(-r.shift);  // exact
  const double numerator = m - 1.0;  // exact: m is within a factor 2 of 1
  if (numerator == 0 && r.k == 0) return {0, 0};
  const TDD s = Divide(TDD{numerator, 0}, TwoSum(m, 1.0));
  const TDD s2 = Multiply(s, s);
  const TDD* c = OddReciprocals();
  TDD series = c[kTerms - 1];
  for (int j = kTerms - 2; j >= 0; --j) series = Add(Multiply(series, s2), c[j]);
  TDD lnM = Multiply(s, series);
  lnM.hi *= 2;
  lnM.lo *= 2;
  const double k = r.k;
  TDD kTimesLn2 = TwoProduct(k, kLn2.hi);
  kTimesLn2.lo += k * kLn2.lo;
  return Add(FastTwoSum(kTimesLn2.hi, kTimesLn2.lo), lnM);
}
}  // namespace detail

namespace {

TDD SeriesLn(double x) { return detail::NaturalLogDD(x); }

// True, with `result`, when y +/- |y| * relativeBound rounds to one double.
bool RoundsSurely(TDD y, double relativeBound, double& result) {
  const double bound = (y.hi < 0 ? -y.hi : y.hi) * relativeBound;
  const double low = y.hi + (y.lo - bound);
  const double high = y.hi + (y.lo + bound);
  if (low != high) return false;
  result = low;
  return true;
}

// ---- The table-driven evaluation ------------------------------------------
//
// x = m * 2^k as Reduce gives it, m in [1/sqrt(2), sqrt(2)). The 7 bits of
// the mantissa after its leading one, with the scale of m, pick one of 256
// intervals of m, each 2^-7 (or 2^-8) wide; r is the double nearest to 1
// over the interval's middle, so that z = m r - 1 has |z| < 2^-7.4. Then
//   ln(x) = k ln(2) - ln(r) + ln(1 + z),
// with -ln(r) from the table in double-double, m r computed exactly (Dekker's
// product) so that z is exact as a double-double, and ln(1 + z) as a short
// polynomial. The two intervals that hold 1 take r = 1, so that near 1,
// where ln is smallest, z = m - 1 exactly and nothing cancels.
//
// The error stays below 2^-66 of the result (the polynomial's cubic part in
// plain doubles is the largest share); the rounding test allows 2^-62, so
// about one argument in a thousand goes on to the series.

struct TLogTableEntry {
  double r;
  TDD minusLnR;
};

constexpr int kIndexBits = 7;
constexpr int kIntervals = 1 << kIndexBits;

// ln(2) split so that k * kLn2High is exact for every k of a double (|k| <
// 1100 < 2^11): its last 11 bits are zero.
constexpr double kLn2High = 0x1.62e42fefa38p-1;
constexpr double kLn2Low = (kLn2.hi - kLn2High) + kLn2.lo;

const TLogTableEntry* LogTable() {
  // [shift - 52][index]
  static const struct TTable {
    TLogTableEntry entry[2][kIntervals];
    TTable() {
      for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < kIntervals; ++i) {
          const double scale = half == 0 ? 1.0 : 0.5;
          const double middle = (1.0 + (i + 0.5) / kIntervals) * scale;
          const bool holdsOne = (half == 0 && i == 0) || (half == 1 && i == kIntervals - 1);
          const double r = holdsOne ? 1.0 : 1.0 / middle;
          entry[half][i] = {r, holdsOne ? TDD{0, 0} : Negate(SeriesLn(r))};
        }
      }
    }
  } table;
  return &table.entry[0][0];
}

}  // namespace

namespace detail {

bool NaturalLogTable(double x, double& result) {
  const TReduced reduced = Reduce(x);
  const double m = static_cast<double>(reduced.mantissa) * PowerOfTwo(-reduced.shift);  // exact
  const int index = static_cast<int>((reduced.mantissa >> (52 - kIndexBits)) & (kIntervals - 1));
  const TLogTableEntry& entry = LogTable()[(reduced.shift - 52) * kIntervals + index];

  // z = m r - 1 exactly: the product's high part is within 2^-7 of 1, so
  // taking 1 from it is exact (Sterbenz).
  const TDD product = TwoProduct(m, entry.r);
  const TDD z = FastTwoSum(product.hi - 1.0, product.lo);
  if (z.hi == 0 && reduced.k == 0 && entry.minusLnR.hi == 0) {
    result = 0;
    return true;
  }
  // ln(1 + z) = z - z^2/2 + z^3 (1/3 - z/4 + ... - z^7/10); the next term
  // is below 2^-80 of z.
  TDD z2 = TwoProduct(z.hi, z.hi);
  z2.lo += 2 * z.hi * z.lo;
  const double t = z.hi;
  const double tail =
      1.0 / 3 + t * (-0.25 + t * (0.2 + t * (-1.0 / 6 + t * (1.0 / 7 + t * (-0.125 + t * (1.0 / 9 + t * -0.1))))));
  const double cubic = z2.hi * t * tail;
  const TDD lead = TwoSum(z.hi, -0.5 * z2.hi);  // exact
  const double small = lead.lo + z.lo - 0.5 * z2.lo + cubic;

  const double k = reduced.k;
  const TDD big = TwoSum(k * kLn2High, entry.minusLnR.hi);  // k * kLn2High exact
  const TDD sum = TwoSum(big.hi, lead.hi);
  const double rest = big.lo + sum.lo + (k * kLn2Low + entry.minusLnR.lo + small);
  return RoundsSurely(FastTwoSum(sum.hi, rest), 0x1p-62, result);
}

bool NaturalLogSeries(double x, double& result) { return RoundsSurely(SeriesLn(x), 0x1p-88, result); }

double NaturalLogExact(double x) {
  const TReduced r = Reduce(x);
  const std::uint64_t one = std::uint64_t{1} << r.shift;
  const bool mBelowOne = r.mantissa < one;
  TFixed lnM = Atanh(mBelowOne ? one - r.mantissa : r.mantissa - one, r.mantissa + one);
  lnM = Add(lnM, lnM);
  const bool kNegative = r.k < 0;
  const TFixed kLn2 = MultiplySmall(FixedLn2(), static_cast<std::uint64_t>(kNegative ? -r.k : r.k));

  // Sign and magnitude of k ln(2) + ln(m).
  TFixed magnitude;
  bool negative;
  if (mBelowOne == kNegative || IsZero(lnM) || IsZero(kLn2)) {
    magnitude = Add(kLn2, lnM);
    negative = IsZero(kLn2) ? mBelowOne : kNegative;
  } else if (Compare(kLn2, lnM) >= 0) {
    magnitude = Subtract(kLn2, lnM);
    negative = kNegative;
  } else {
    magnitude = Subtract(lnM, kLn2);
    negative = mBelowOne;
  }
  if (IsZero(magnitude)) return 0;
  const double rounded = RoundToDouble(magnitude);
  return negative ? -rounded : rounded;
}

}  // namespace detail

double NaturalLog(double x) {
  if (!(x > 0)) {
    return x == 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  }
  if (x == std::numeric_limits<double>::infinity()) return x;
  double result;
  if (detail::NaturalLogTable(x, result)) return result;
  if (detail::NaturalLogSeries(x, result)) return result;
  return detail::NaturalLogExact(x);
}

}  // namespace lexaret
