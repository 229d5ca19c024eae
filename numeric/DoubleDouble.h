// Double-double arithmetic: a value as the unevaluated sum of two doubles,
// about 106 bits, with plain IEEE operations only (no fused multiply-add),
// so that every system gives the same bits. For the exact logarithm and
// exponential and the measures built on them.
#pragma once

#include <bit>
#include <cstdint>

namespace lexaret {

struct TDD {
  double hi, lo;
};

// ln 2 and 1 / ln 2 as double-doubles.
inline constexpr TDD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
inline constexpr TDD kOneOverLn2 = {1.4426950408889634, 2.0355273740931033e-17};

// 2^e, exactly, for e in the range of normal doubles.
inline double PowerOfTwo(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52); }

inline TDD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// REQUIRES: |a| >= |b| or a == 0.
inline TDD FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

inline void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// a * b exactly, as a double-double (Dekker; no fused multiply-add needed).
inline TDD TwoProduct(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline TDD Add(TDD a, TDD b) {
  TDD s = TwoSum(a.hi, b.hi);
  const TDD t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = FastTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return FastTwoSum(s.hi, s.lo);
}

inline TDD Negate(TDD a) { return {-a.hi, -a.lo}; }

// The double nearest a double-double (to within its last bit).
inline double Round(TDD x) { return x.hi + x.lo; }

inline TDD Multiply(TDD a, TDD b) {
  TDD p = TwoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(p.hi, p.lo);
}

inline TDD Multiply(TDD a, double b) {
  TDD p = TwoProduct(a.hi, b);
  p.lo += a.lo * b;
  return FastTwoSum(p.hi, p.lo);
}

inline TDD Divide(TDD a, TDD b) {
  const double q1 = a.hi / b.hi;
  TDD r = Add(a, Negate(Multiply(b, q1)));
  const double q2 = r.hi / b.hi;
  r = Add(r, Negate(Multiply(b, q2)));
  const double q3 = r.hi / b.hi;
  return Add(FastTwoSum(q1, q2), TDD{q3, 0});
}

// A double divided by again and again (a window's length), split once.
struct TDivisor {
  explicit TDivisor(double value) : value(value) { Split(value, hi, lo); }
  double value, hi, lo;
};

// Divide(a, TDD{b.value, 0}), by the same operations in the same order, so
// with the same bits; only b's halves are not made again.
inline TDD Divide(TDD a, const TDivisor& b) {
  const auto times = [&b](double q) {  // Multiply(TDD{b.value, 0}, q)
    double qh, ql;
    Split(q, qh, ql);
    const double p = b.value * q;
    TDD product{p, ((b.hi * qh - p) + b.hi * ql + b.lo * qh) + b.lo * ql};
    product.lo += 0.0 * q;
    return FastTwoSum(product.hi, product.lo);
  };
  const double q1 = a.hi / b.value;
  TDD r = Add(a, Negate(times(q1)));
  const double q2 = r.hi / b.value;
  r = Add(r, Negate(times(q2)));
  const double q3 = r.hi / b.value;
  return Add(FastTwoSum(q1, q2), TDD{q3, 0});
}


}  // namespace lexaret
