#include "numeric/ExactSum.h"

#include <bit>
#include <cmath>

namespace lexaret {

void TExactSum::Add(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  if (mantissa == 0) return;
  // value = mantissa * 2^(position - 1074)
  const int position = biased == 0 ? 0 : biased - 1;
  const unsigned __int128 shifted = static_cast<unsigned __int128>(mantissa) << (position % 32);
  const int at = position / 32;
  const auto d0 = static_cast<std::int64_t>(static_cast<std::uint32_t>(shifted));
  const auto d1 = static_cast<std::int64_t>(static_cast<std::uint32_t>(shifted >> 32));
  const auto d2 = static_cast<std::int64_t>(static_cast<std::uint32_t>(shifted >> 64));
  const std::int64_t sign = 1 - 2 * static_cast<std::int64_t>(bits >> 63);  // no branch on the sign
  limb_[at] += sign * d0;
  limb_[at + 1] += sign * d1;
  limb_[at + 2] += sign * d2;
  if (++sinceCarry_ == (1u << 30)) Carry();
}

void TExactSum::Carry() {
  // Each limb but the last brought into [0, 2^32); the last keeps the sign.
  for (int i = 0; i + 1 < kLimbs; ++i) {
    const std::int64_t carry = limb_[i] >> 32;  // arithmetic: floor division
    limb_[i] -= carry * (std::int64_t{1} << 32);
    limb_[i + 1] += carry;
  }
  sinceCarry_ = 0;
}

double TExactSum::Value() const {
  TExactSum sum = *this;
  sum.Carry();
  const bool negative = sum.limb_[kLimbs - 1] < 0;
  std::uint32_t digit[kLimbs];
  if (negative) {
    // The magnitude: the two's complement of the digits.
    std::uint64_t borrow = 1;
    for (int i = 0; i < kLimbs; ++i) {
      const std::uint64_t flipped = static_cast<std::uint32_t>(~static_cast<std::uint32_t>(sum.limb_[i])) + borrow;
      digit[i] = static_cast<std::uint32_t>(flipped);
      borrow = flipped >> 32;
    }
  } else {
    for (int i = 0; i < kLimbs; ++i) digit[i] = static_cast<std::uint32_t>(sum.limb_[i]);
  }
  int top = kLimbs - 1;
  while (top >= 0 && digit[top] == 0) --top;
  if (top < 0) return 0;
  // The leading 96 bits, and whether anything below them is not zero.
  unsigned __int128 lead = 0;
  for (int i = top; i > top - 3; --i) lead = (lead << 32) | (i >= 0 ? digit[i] : 0);
  bool sticky = false;
  for (int i = top - 3; i >= 0; --i) sticky = sticky || digit[i] != 0;
  // lead * 2^(32 (top - 2) - 1074): rounded to 53 significant bits, or to
  // the subnormals' last place, which is 2^-1074.
  const int width = 128 - (static_cast<std::uint64_t>(lead >> 64) != 0
                               ? std::countl_zero(static_cast<std::uint64_t>(lead >> 64))
                               : 64 + std::countl_zero(static_cast<std::uint64_t>(lead)));
  const int lowest = 32 * (top - 2) - 1074;  // the exponent of lead's last bit
  int drop = width - 53;
  if (lowest + drop < -1074) drop = -1074 - lowest;  // a subnormal result
  unsigned __int128 kept = lead;
  if (drop > 0) {
    const unsigned __int128 rest = lead & ((static_cast<unsigned __int128>(1) << drop) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    kept = lead >> drop;
    if (rest > half || (rest == half && (sticky || (kept & 1))) ) ++kept;
  } else if (drop < 0) {
    kept = lead << -drop;  // fewer than 53 bits: exact
  }
  const double magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(kept)), lowest + drop);
  return negative ? -magnitude : magnitude;
}

}  // namespace lexaret
