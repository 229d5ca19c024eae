// Number text: how every number appears in the result files. Whole numbers
// are plain decimal digits; reals use the general format with at most 15
// significant digits and the locale's decimal separator (see NumberText.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexaret {

// Room enough for any number text, separator included.
inline constexpr int kMaxNumberText = 40;

// Writes the text at `out` and returns the end; never more than
// kMaxNumberText bytes. `separator` is the locale's decimal separator in
// UTF-8 (TLocale::DecimalSeparatorUtf8), at most 4 bytes.
char* WriteWhole(char* out, std::uint64_t value);
char* WriteReal(char* out, double value, std::string_view separator);

void AppendWhole(std::string& out, std::uint64_t value);
void AppendReal(std::string& out, double value, std::string_view separator);
std::string RealText(double value, std::string_view separator = ".");

}  // namespace lexaret
