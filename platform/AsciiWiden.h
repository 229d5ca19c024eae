// Widening runs of ASCII bytes to UTF-16 units with vector instructions:
// the decoder's path for the bytes of most texts.
#pragma once

#include <cstddef>

#include "platform/SimdLevel.h"

namespace lexaret {

// Widens the bytes of [p, end) to units at `out` while they are ASCII, a
// vector at a time at `level` (not Plain): stops at the first vector with a
// byte above 0x7F or too near `end`. Returns the bytes widened; the caller
// finishes the rest.
std::size_t WidenAscii(const unsigned char* p, const unsigned char* end, char16_t* out, TSimdLevel level);

}  // namespace lexaret
