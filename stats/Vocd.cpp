#include "stats/Vocd.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "numeric/Random.h"

namespace lexaret {
namespace {

constexpr std::uint32_t kSizes = kVocdLargest - kVocdSmallest + 1;

// The sign of the least-squares sum's derivative in D: with
// s = sqrt(1 + 2N / D), the curve is 2 / (1 + s) (the same as the
// published form, without its cancellation) and its derivative in D is
// 2N / (D^2 s (1 + s)^2); D^2 and the constant factor are left out.
double Slope(const double* means, double d) {
  double slope = 0;
  for (std::uint32_t k = 0; k < kSizes; ++k) {
    const double n = kVocdSmallest + k;
    const double s = std::sqrt(1 + 2 * n / d);
    const double curve = 2 / (1 + s);
    slope += (curve - means[k]) * n / (s * (1 + s) * (1 + s));
  }
  return slope;
}

// A set of at most kVocdLargest whole numbers, in a table of 128 slots
// that stays in the cache (a text's positions and words are far more):
// emptied by a new tag, not by clearing its slots.
class TSampleSet {
 public:
  void Clear() {
    if (++tag_ == 0) {
      std::fill(std::begin(tags_), std::end(tags_), 0);
      tag_ = 1;
    }
  }
  // True when `key` was not in the set, and is now.
  bool Insert(std::uint64_t key) {
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 57);
    while (tags_[slot] == tag_) {
      if (keys_[slot] == key) return false;
      slot = (slot + 1) & 127;
    }
    tags_[slot] = tag_;
    keys_[slot] = key;
    return true;
  }

 private:
  static_assert(kVocdLargest <= 64, "the table stays at most half full");
  std::uint64_t keys_[128];
  std::uint32_t tags_[128] = {};
  std::uint32_t tag_ = 0;
};

// The types of a sample of `size` tokens of `numbers`, drawn without
// replacement: Floyd's algorithm, positions j = count - size .. count - 1
// each taking a random position up to j, or j itself if that one is taken
// (j never is: the positions before lie below it).
std::uint32_t SampleTypes(const std::uint32_t* numbers, std::size_t count, std::uint32_t size, TRandom& random,
                          TSampleSet& positions, TSampleSet& words) {
  positions.Clear();
  words.Clear();
  std::uint32_t types = 0;
  for (std::uint32_t k = 0; k < size; ++k) {
    const std::size_t j = count - size + k;
    const auto t = static_cast<std::size_t>(random.Below(j + 1));
    const std::size_t position = positions.Insert(t) ? t : (positions.Insert(j), j);
    types += words.Insert(numbers[position]);
  }
  return types;
}

}  // namespace

double FitVocdD(const std::uint64_t* types) {
  double means[kSizes];
  for (std::uint32_t k = 0; k < kSizes; ++k) {
    means[k] = static_cast<double>(types[k]) / (double{kVocdSamples} * (kVocdSmallest + k));
  }
  // The slope goes from negative (D near 0: the curve near 0) to positive
  // (D large: the curve near 1) unless every mean is 1; bracket its change
  // of sign by doubling and halving, then halve the bracket to the last bit.
  double low = 1, high = 1;
  while (Slope(means, high) <= 0) {
    high *= 2;
    if (high > 0x1p100) return std::numeric_limits<double>::quiet_NaN();
  }
  while (Slope(means, low) >= 0) {
    low /= 2;
    if (low < 0x1p-100) return std::numeric_limits<double>::quiet_NaN();
  }
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) return middle;
    const double slope = Slope(means, middle);
    if (slope == 0) return middle;
    (slope < 0 ? low : high) = middle;
  }
}

double VocdD(const std::uint32_t* numbers, std::size_t count, std::uint64_t seed) {
  if (count < kVocdLargest) return std::numeric_limits<double>::quiet_NaN();
  TRandom random(seed);
  TSampleSet positions, words;
  double sum = 0;
  for (std::uint32_t run = 0; run < kVocdRuns; ++run) {
    std::uint64_t types[kSizes] = {};
    for (std::uint32_t k = 0; k < kSizes; ++k) {
      for (std::uint32_t s = 0; s < kVocdSamples; ++s) {
        types[k] += SampleTypes(numbers, count, kVocdSmallest + k, random, positions, words);
      }
    }
    sum += FitVocdD(types);
  }
  return sum / kVocdRuns;
}

}  // namespace lexaret
