// Lexaret's own pseudo-random numbers, for the measures that sample: the
// same sequence from the same seed on every system and compiler (the
// standard library's distributions are not specified to the bit).
#pragma once

#include <cstdint>

namespace lexaret {

// SplitMix64 (Steele, Lea & Flood 2014): 64 bits of state, each output a
// mix of the state advanced by a fixed odd constant.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A whole number below `bound` (> 0), every one equally likely: the high
  // half of a 128-bit product, the few biased draws rejected (Lemire 2019).
  std::uint64_t Below(std::uint64_t bound) {
    unsigned __int128 product = static_cast<unsigned __int128>(Next()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
      const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
      while (low < rejected) {
        product = static_cast<unsigned __int128>(Next()) * bound;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> 64);
  }

 private:
  std::uint64_t state_;
};

}  // namespace lexaret
