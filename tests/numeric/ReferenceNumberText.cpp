/*
 * Writes a double as decimal text with at most 15 significant digits and the caller's separator.
 * Digits and exponent are taken from scientific text, rounded in decimal, stripped of trailing
 * zeros and laid out in plain or E notation. No terminating null is written: the returned pointer
 * marks the end, and the caller must provide enough room.
 */
#include "numeric/ReferenceNumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace lexaret {

char* ReferenceWriteReal(char* out, double value, std::string_view separator) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::signbit(value)) *out++ = '-';
  // "d.ddddddddddddddddde+XX": 18 significant digits.
  char scientific[40];
  char* end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                            std::chars_format::scientific, 17).ptr;
  char digits[18];
  digits[0] = scientific[0];
  std::memcpy(digits + 1, scientific + 2, 17);
  int exponent = 0;  // value = 0.d1d2... * 10^exponent
  // The mantissa fills indices 0 to 18 and the 'e' is at 19, so the sign is at 20; from_chars
  // accepts a minus but not a plus.
  std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), end, exponent);
  exponent += 1;

  int count = 15;
  // The 16th digit alone decides the rounding; the two after it are ignored.
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      // All 15 digits were nines: 999999999999999.875 becomes the digit 1 with exponent 16, which
      // prints as 1E15.
      digits[0] = '1';
      count = 1;
      ++exponent;
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  auto putSeparator = [&] {
    std::memcpy(out, separator.data(), separator.size());
    out += separator.size();
  };
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      *out++ = '0';
      putSeparator();
      for (int k = 0; k < -exponent; ++k) *out++ = '0';
      std::memcpy(out, digits, static_cast<std::size_t>(count));
      out += count;
    } else {
      for (int k = 0; k < exponent; ++k) *out++ = k < count ? digits[k] : '0';
      if (count > exponent) {
        putSeparator();
        std::memcpy(out, digits + exponent, static_cast<std::size_t>(count - exponent));
        out += count - exponent;
      }
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      putSeparator();
      std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
      out += count - 1;
    }
    *out++ = 'E';
    out = std::to_chars(out, out + 8, exponent - 1).ptr;
  }
  return out;
}

}  // namespace lexaret
