/*
 * Reads the text in one pass, sign, then base prefix, then digits, and applies the sign last; a
 * refused text gives the same 0 as a real zero.
 */
#include "run/SpinValue.h"

namespace lexaret {

std::int32_t ParseSpinValue(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return 0;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return 0;
    magnitude = magnitude * base + digit;
    // Checked at each digit, so a text of any length cannot overflow the 64 bits; 2147483648
    // itself passes, since it is valid after a minus.
    if (magnitude > 2147483648LL) return 0;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // Stops only an unsigned or plus-signed 2147483648; $FFFFFFFF was refused in the loop, not
  // wrapped to -1.
  if (value > 2147483647LL) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace lexaret
