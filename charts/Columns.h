// Pixel columns over a token range: which column a token falls in, and the
// least and greatest value seen in each. Safe for any double a reader can
// produce (NaN, infinities, ranges that collapse at huge token numbers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexaret {

// The least and greatest value of the points in one pixel column.
struct TColumnRange {
  double min = 0, max = 0;
  bool any = false;
  void Widen(double low, double high) {
    if (!any) {
      *this = {low, high, true};
    } else {
      if (low < min) min = low;
      if (high > max) max = high;
    }
  }
};

// The first token number at or above `value`, for any double (NaN and
// negatives give 0, what lies past 2^64 - 1 gives 2^64 - 1).
std::uint64_t TokenAtOrAbove(double value);

// The index a position falls on among `count`, for any double: NaN and
// what lies below 0 give 0, what lies past the end the last index.
std::size_t ClampedIndex(double position, std::size_t count);

// [from, to] widened where needed so that it has a width that doubles can
// tell from zero, whatever its size: a single point, a collapsed range of
// huge token numbers, or one that runs past the largest double.
void WidenRange(double& from, double& to);

// `count` equal columns over [from, to] (widened as above).
class TColumnMap {
 public:
  TColumnMap(double from, double to, std::size_t count);
  std::size_t Of(double x) const { return ClampedIndex((x - from_) * perColumn_, count_); }
  std::size_t Count() const { return count_; }

 private:
  double from_, perColumn_;
  std::size_t count_;
};

}  // namespace lexaret
