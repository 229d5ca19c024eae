// The natural logarithm, correctly rounded (to nearest, ties to even), with
// our own code and plain IEEE arithmetic only. The C libraries' log is not
// correctly rounded, and each misrounds other arguments, so the same text
// would give other entropies on another system; this one gives the same
// bits everywhere.
//
// A table-driven evaluation answers nearly every argument in some tens of
// nanoseconds; when its result lies too near a rounding boundary to be
// sure (about one in a thousand), a double-double series decides, and
// when even that cannot (about one in 2^35), a 256-bit evaluation.
#pragma once

#include "numeric/DoubleDouble.h"

namespace lexaret {

// ln(x), correctly rounded. x = 0 gives -infinity, x < 0 and NaN give NaN,
// +infinity gives +infinity.
double NaturalLog(double x);

namespace detail {
// The evaluations alone: true with `result` set when it could round with
// certainty, false when a more precise one has to decide.
// REQUIRES: x positive and finite.
bool NaturalLogTable(double x, double& result);
bool NaturalLogSeries(double x, double& result);
// ln(x) in double-double, erring by less than 2^-88 of the result: for
// sums and differences of logarithms that must not lose their digits.
// REQUIRES: x positive and finite.
TDD NaturalLogDD(double x);
// The 256-bit evaluation alone. REQUIRES: x positive and finite.
double NaturalLogExact(double x);
}  // namespace detail

}  // namespace lexaret
