// The correctly rounded logarithm: wherever the table-driven or the
// double-double evaluation is sure of its rounding, it must give the bits
// of the 256-bit evaluation.
// Inputs are doubles near the hard cases (the entropy terms that the C
// libraries misround, moved by a few units in the last place) and arbitrary
// positive doubles.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "numeric/NaturalLog.h"

namespace {
struct TReferencePair {
  std::uint32_t c, lag;
  std::uint64_t bits;
};
#include "numeric/NaturalLogReference.inc"
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, data + 1, 8);
  double x;
  if (data[0] & 1) {
    // Near a hard case: a pair chosen by the input, moved by up to +-2^15 ulps.
    const TReferencePair& pair = kMisroundedPairs[bits % std::size(kMisroundedPairs)];
    const double q = static_cast<double>(pair.c) / pair.lag;
    std::uint64_t qBits;
    std::memcpy(&qBits, &q, 8);
    qBits += static_cast<std::int64_t>(static_cast<std::int16_t>(bits >> 32));
    std::memcpy(&x, &qBits, 8);
  } else {
    bits &= 0x7FFFFFFFFFFFFFFFull;
    std::memcpy(&x, &bits, 8);
  }
  if (!(x > 0) || x > 1.7976931348623157e308) return 0;
  const double exact = lexaret::detail::NaturalLogExact(x);
  double fast;
  if (lexaret::detail::NaturalLogTable(x, fast) && fast != exact) std::abort();
  if (lexaret::detail::NaturalLogSeries(x, fast) && fast != exact) std::abort();
  if (lexaret::NaturalLog(x) != exact) std::abort();
  return 0;
}
