// The value of a numeric field as the main window's spin edits read it, and
// as lexaret-batch reads its numbers, so that both hand the run the same 32
// bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexaret {

// Leading blanks, an optional sign, then decimal digits or hexadecimal ones
// after "$", "x", "X", "0x" or "0X", and nothing after them. Anything else,
// the empty text and values outside the 32-bit signed range read as 0.
std::int32_t ParseSpinValue(std::u16string_view text);

// The run takes the field's 32 bits as unsigned: -1 is 4294967295.
inline std::uint32_t SpinValueAsUnsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace lexaret
