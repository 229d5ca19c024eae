// e^y = 2^k e^r with r = y - k ln 2, |r| <= ln(2)/2; e^r = (e^(r/1024))^1024,
// where |r/1024| < 3.4e-4 makes a Taylor series of 10 terms reach past
// 2^-115. Squaring ten times multiplies the relative error by 1024, which
// leaves it near 2^-95.
#include "numeric/Exponential.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace lexaret {
namespace {

constexpr int kTerms = 10;

// 1/j! for j = 0 .. kTerms, to double-double accuracy.
const TDD* InverseFactorials() {
  static const struct TTable {
    TDD value[kTerms + 1];
    TTable() {
      value[0] = {1, 0};
      for (int j = 1; j <= kTerms; ++j) value[j] = Divide(value[j - 1], TDD{static_cast<double>(j), 0});
    }
  } table;
  return table.value;
}

}  // namespace

TDD ExponentialDD(TDD y) {
  const double k = std::floor(y.hi * 1.4426950408889634 + 0.5);
  TDD kLn2Product = TwoProduct(k, kLn2.hi);
  kLn2Product.lo += k * kLn2.lo;
  TDD r = Add(y, Negate(FastTwoSum(kLn2Product.hi, kLn2Product.lo)));
  r.hi *= 0x1p-10;
  r.lo *= 0x1p-10;
  const TDD* c = InverseFactorials();
  TDD e = c[kTerms];
  for (int j = kTerms - 1; j >= 0; --j) e = Add(Multiply(e, r), c[j]);
  for (int s = 0; s < 10; ++s) e = Multiply(e, e);
  // 2^k in two steps, so that neither factor leaves the normal range.
  const int half = static_cast<int>(k) / 2;
  const double scale1 = PowerOfTwo(half), scale2 = PowerOfTwo(static_cast<int>(k) - half);
  return {e.hi * scale1 * scale2, e.lo * scale1 * scale2};
}

}  // namespace lexaret
