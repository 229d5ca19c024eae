// The exponential in double-double, with plain IEEE operations only, so
// that a measure built on it has the same bits on every system (the C
// libraries' exp differ in their last bits).
#pragma once

#include "numeric/DoubleDouble.h"

namespace lexaret {

// e^y, erring by less than 2^-90 of the result.
// REQUIRES: -700 < y.hi < 700.
TDD ExponentialDD(TDD y);

}  // namespace lexaret
