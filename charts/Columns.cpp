/*
 * Turns doubles into token numbers, column indexes and ranges of nonzero width; the column map
 * widens its range before dividing by the width, so Of has a ready scale to multiply by.
 */
#include "charts/Columns.h"

#include <algorithm>
#include <cmath>

namespace lexaret {

std::uint64_t TokenAtOrAbove(double value) {
  if (!(value > 0)) return 0;
  if (value >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(std::ceil(value));
}

std::size_t ClampedIndex(double position, std::size_t count) {
  if (!(position >= 0)) return 0;
  if (position >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::size_t>(position);
}

void WidenRange(double& from, double& to) {
  // Within a quarter of the largest double, the width stays finite.
  constexpr double kLimit = 1.7976931348623157e308 / 4;
  from = from == from ? std::clamp(from, -kLimit, kLimit) : 0;
  to = to == to ? std::clamp(to, -kLimit, kLimit) : 0;
  if (to - from > 0) return;
  // For a collapsed range at 2^60, half is 2^20 while neighbouring doubles lie up to 256 apart, so
  // the step really moves the bound.
  const double half = std::max(0.5, std::abs(from) * 0x1p-40);
  from -= half;
  to = from + 2 * half;
}

TColumnMap::TColumnMap(double from, double to, std::size_t count) : count_(std::max<std::size_t>(count, 1)) {
  WidenRange(from, to);
  from_ = from;
  perColumn_ = static_cast<double>(count_) / (to - from);
}

}  // namespace lexaret
