#include "stats/TextSequence.h"

#include <algorithm>
#include <limits>

#include "numeric/DoubleDouble.h"

namespace lexaret {
namespace {

constexpr double kNotAvailable = std::numeric_limits<double>::quiet_NaN();

// A whole number below 2^127 as a double-double, exactly.
TDD ToDD(unsigned __int128 value) {
  const double high = static_cast<double>(value);
  const auto rest = static_cast<__int128>(value) - static_cast<__int128>(static_cast<unsigned __int128>(high));
  return FastTwoSum(high, static_cast<double>(rest));
}

}  // namespace

bool ParseThreshold(const char* text, TMtldOptions& options) {
  if (text[0] != '0' || text[1] != '.') return false;
  std::uint64_t numerator = 0, denominator = 1;
  int digits = 0;
  for (const char* c = text + 2; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || ++digits > 9) return false;
    numerator = numerator * 10 + static_cast<std::uint64_t>(*c - '0');
    denominator *= 10;
  }
  if (digits == 0 || numerator == 0) return false;
  options.thresholdNumerator = numerator;
  options.thresholdDenominator = denominator;
  return true;
}

TTextSequence::TFactors TTextSequence::Factors(bool backward) {
  const TMtldOptions& o = measures_.mtldOptions;
  const std::uint64_t p = o.thresholdNumerator, q = o.thresholdDenominator;
  std::uint64_t factors = 0, count = 0, distinct = 0;
  ++mark_;
  const std::size_t n = numbers_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t word = numbers_[backward ? n - 1 - k : k];
    if (word >= seen_.size()) seen_.resize(word + std::size_t{1} + seen_.size() / 2, 0);
    ++count;
    if (seen_[word] != mark_) {
      seen_[word] = mark_;
      ++distinct;
    }
    // TTR = distinct / count against p / q, in integers.
    const unsigned __int128 ttr = static_cast<unsigned __int128>(distinct) * q;
    const unsigned __int128 threshold = static_cast<unsigned __int128>(p) * count;
    if (count >= o.minimumFactor && (o.strict ? ttr < threshold : ttr <= threshold)) {
      ++factors;
      count = distinct = 0;
      ++mark_;
    }
  }
  // The partial factor: (1 - TTR) / (1 - threshold) = q (c - d) / (c (q - p)).
  TFactors f;
  if (count == 0) {
    f.top = factors;
    return f;
  }
  f.bottom = static_cast<unsigned __int128>(count) * (q - p);
  f.top = static_cast<unsigned __int128>(factors) * f.bottom + static_cast<unsigned __int128>(q) * (count - distinct);
  return f;
}

std::vector<double> TTextSequence::Take() {
  std::vector<double> values;
  const auto n = static_cast<double>(numbers_.size());
  if (measures_.mtld) {
    const TFactors forward = Factors(false), backward = Factors(true);
    double mtld = kNotAvailable;
    if (forward.top != 0 && backward.top != 0) {
      // Each direction's value N / factors = N bottom / top, and the factor
      // counts top / bottom, in double-double.
      const TDD tokens{n, 0};
      const TDD forwardFactors = Divide(ToDD(forward.top), ToDD(forward.bottom));
      const TDD backwardFactors = Divide(ToDD(backward.top), ToDD(backward.bottom));
      if (measures_.mtldOptions.tokensOverFactors) {
        mtld = Round(Divide(Multiply(tokens, 2.0), lexaret::Add(forwardFactors, backwardFactors)));
      } else {
        const TDD sum = lexaret::Add(Divide(tokens, forwardFactors), Divide(tokens, backwardFactors));
        mtld = Round(Multiply(sum, 0.5));
      }
    }
    values.push_back(mtld);
  }
  if (measures_.msttr) {
    // Whole segments only; the sum of their types is exact, then one
    // division.
    const std::size_t length = std::max<std::uint32_t>(1, measures_.segment), segments = numbers_.size() / length;
    std::uint64_t types = 0;
    for (std::size_t s = 0; s < segments; ++s) {
      ++mark_;
      for (std::size_t k = s * length; k < (s + 1) * length; ++k) {
        const std::uint32_t word = numbers_[k];
        if (word >= seen_.size()) seen_.resize(word + std::size_t{1} + seen_.size() / 2, 0);
        if (seen_[word] != mark_) {
          seen_[word] = mark_;
          ++types;
        }
      }
    }
    values.push_back(segments == 0 ? kNotAvailable
                                   : static_cast<double>(types) / (static_cast<double>(length) * static_cast<double>(segments)));
  }
  numbers_.clear();
  return values;
}

}  // namespace lexaret
