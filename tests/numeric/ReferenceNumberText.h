// The first conversion of reals to text, kept as the reference the fast one
// in numeric/NumberText.cpp must match byte for byte: its 18 digits come from
// std::to_chars, which is exact by the standard.
#pragma once

#include <string_view>

namespace lexaret {

char* ReferenceWriteReal(char* out, double value, std::string_view separator);

}  // namespace lexaret
