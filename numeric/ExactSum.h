// The exact sum of any number of finite doubles, rounded once when it is
// read: the bits of a mean then depend neither on the order of the values
// nor on how they were split among threads.
#pragma once

#include <cstdint>

namespace lexaret {

class TExactSum {
 public:
  // REQUIRES: value finite.
  void Add(double value);
  // The sum, correctly rounded (to nearest, ties to even).
  double Value() const;
  void Clear() { *this = TExactSum{}; }

 private:
  void Carry();
  // Every double is an integer multiple of 2^-1074 below 2^1024: the sum
  // is kept as such a multiple in 32-bit digits, each in a signed 64-bit
  // limb so that 2^30 additions may pass before the carries must be
  // propagated.
  static constexpr int kLimbs = 72;
  std::int64_t limb_[kLimbs] = {};
  std::uint32_t sinceCarry_ = 0;
};

}  // namespace lexaret
