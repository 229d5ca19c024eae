// Number text on arbitrary finite doubles: the fast conversion gives the
// reference conversion's bytes, and what it prints parses back to the
// value rounded to 15 significant digits. The text rounds the first 18
// digits half up, so where digits 16 to 18 are exactly 500 it may lie one
// unit in the 15th digit above the direct rounding; both are accepted there.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "numeric/NumberText.h"
#include "numeric/ReferenceNumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  double value;
  std::memcpy(&value, data, 8);
  if (!std::isfinite(value)) return 0;
  std::string text = lexaret::RealText(value);
  char reference[lexaret::kMaxNumberText];
  if (text != std::string_view(reference, lexaret::ReferenceWriteReal(reference, value, "."))) std::abort();
  for (char& c : text) {
    if (c == 'E') c = 'e';
  }
  // strtod, like the direct rounding below, takes a text beyond the largest
  // double (15 digits of DBL_MAX round up) to infinity.
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) std::abort();

  char direct[40], eighteen[40];
  std::snprintf(direct, sizeof direct, "%.14e", value);
  std::snprintf(eighteen, sizeof eighteen, "%.17e", std::fabs(value));
  const double expected = std::strtod(direct, nullptr);
  if (parsed == expected) return 0;
  // digits 16 to 18 of "d.dddddddddddddddddde..." are at positions 16 to 18
  const bool halfway = std::strncmp(eighteen + 16, "500", 3) == 0;
  if (!halfway) std::abort();
  return 0;
}
