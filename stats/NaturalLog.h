// The natural logarithm, correctly rounded (to nearest, ties to even), with
// our own code and plain IEEE arithmetic only. The C libraries' log is not
// correctly rounded, and each misrounds other arguments, so the same text
// would give other entropies on another system; this one gives the same
// bits everywhere.
//
// A double-double evaluation answers nearly every argument; when its result
// lies too near a rounding boundary to be sure, a 256-bit evaluation decides.
#pragma once

namespace lexaret {

// ln(x), correctly rounded. x = 0 gives -infinity, x < 0 and NaN give NaN,
// +infinity gives +infinity.
double NaturalLog(double x);

namespace detail {
// The double-double evaluation alone: true with `result` set when it could
// round with certainty, false when the exact evaluation has to decide.
// REQUIRES: x positive and finite.
bool NaturalLogFast(double x, double& result);
// The 256-bit evaluation alone. REQUIRES: x positive and finite.
double NaturalLogExact(double x);
}  // namespace detail

}  // namespace lexaret
