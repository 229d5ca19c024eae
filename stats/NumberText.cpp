// Reals are written from their first 18 significant digits (correctly
// rounded), which are then rounded half up to 15 digits:
// that double rounding is the format's, and only values whose 16th to 18th
// digits sit at a half-way point can come out otherwise than a direct
// rounding to 15 digits would. Values from 1e-4 up to below 1e15 are written
// in fixed notation, all others as d.dddE-x.
#include "stats/NumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>


namespace lexaret {

char* WriteWhole(char* out, std::uint64_t value) {
  return std::to_chars(out, out + kMaxNumberText, value).ptr;
}

namespace {

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// 10^k as a 128-bit integer, k <= 38.
unsigned __int128 PowerOfTen(int k) {
  return k < 20 ? kPowersOfTen[static_cast<std::size_t>(k)]
                : static_cast<unsigned __int128>(kPowersOfTen[static_cast<std::size_t>(k - 19)]) * kPowersOfTen[19];
}

std::uint64_t EighteenDigitsByToChars(double value, int& exponent) {
  // "d.ddddddddddddddddde+XX"
  char scientific[40];
  char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 17).ptr;
  std::uint64_t digits = static_cast<std::uint64_t>(scientific[0] - '0');
  for (int k = 2; k < 19; ++k) digits = digits * 10 + static_cast<std::uint64_t>(scientific[k] - '0');
  std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), end, exponent);
  exponent += 1;
  return digits;
}

// The 15 significant digits the format writes for the positive finite
// `value`, as a whole number, and the exponent with value = 0.d1d2... *
// 10^exponent: the first 18 digits correctly rounded (ties to even, as
// std::to_chars), then rounded half up to 15.
//
// Values from 2^-14 to below 2^46, the measures' whole range, are done
// exactly in 128-bit integers without forming the 18 digits: with value =
// m * 2^-s and Y = m * 10^k / 2^s the value scaled to 15 digits before the
// point, the two roundings give floor(Y) + 1 exactly when Y's fraction is
// at least 0.4995 (its first three digits round to 500 or more; at exactly
// 0.4995 the tie goes to the even 500). Others go through std::to_chars.
std::uint64_t FifteenDigits(double value, int& exponent) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t fifteen;
  if (biased < 1023 - 14 || biased >= 1023 + 46) {
    const std::uint64_t eighteen = EighteenDigitsByToChars(value, exponent);
    fifteen = eighteen / 1000 + (eighteen % 1000 >= 500 ? 1 : 0);
  } else {
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - biased;  // 7 to 66
    // floor(log10 value) is floor((biased - 1023) * log10 2) or one more:
    // -5 to 13, so 10^(14 - decimal) is a whole number below 10^20.
    int decimal = ((biased - 1023) * 78913) >> 18;
    unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * PowerOfTen(14 - decimal);
    fifteen = static_cast<std::uint64_t>(scaled >> shift);
    if (fifteen >= kPowersOfTen[15]) {
      ++decimal;
      scaled = static_cast<unsigned __int128>(mantissa) * PowerOfTen(14 - decimal);
      fifteen = static_cast<std::uint64_t>(scaled >> shift);
    }
    const unsigned __int128 fraction = scaled - (static_cast<unsigned __int128>(fifteen) << shift);
    if (fraction * 2000 >= static_cast<unsigned __int128>(999) << shift) ++fifteen;
    exponent = decimal + 1;
  }
  if (fifteen == kPowersOfTen[15]) {
    fifteen = kPowersOfTen[14];
    ++exponent;
  }
  return fifteen;
}

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 16 digits of `value` (< 10^16, with leading zeros) at `text`; the two
// halves of eight digits are independent chains.
void PutSixteenDigits(char* text, std::uint64_t value) {
  std::uint32_t high = static_cast<std::uint32_t>(value / 100000000);
  std::uint32_t low = static_cast<std::uint32_t>(value % 100000000);
  for (int k = 14; k >= 8; k -= 2) {
    const std::uint32_t lowPair = (low % 100) * 2, highPair = (high % 100) * 2;
    low /= 100;
    high /= 100;
    text[k] = kTwoDigits[lowPair];
    text[k + 1] = kTwoDigits[lowPair + 1];
    text[k - 8] = kTwoDigits[highPair];
    text[k - 7] = kTwoDigits[highPair + 1];
  }
}

}  // namespace

char* WriteReal(char* out, double value, std::string_view separator) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::signbit(value)) *out++ = '-';
  int exponent = 0;  // value = 0.d1d2... * 10^exponent
  std::uint64_t fifteen = FifteenDigits(std::fabs(value), exponent);
  // Without trailing zeros.
  int count = 15;
  while (count > 1 && fifteen % 10 == 0) {
    fifteen /= 10;
    --count;
  }
  // Digits are copied 16 at a time and the text moved on by as many as
  // belong: fixed-size copies, no library call (the buffer has the room).
  char text[48] = {};
  PutSixteenDigits(text, fifteen);
  const char* digits = text + 16 - count;
  auto putDigits = [&](int from, int n) {
    std::memcpy(out, digits + from, 16);
    out += n;
  };
  auto putSeparator = [&] {
    if (separator.size() == 1) {
      *out++ = separator[0];
    } else {
      std::memcpy(out, separator.data(), separator.size());
      out += separator.size();
    }
  };
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      *out++ = '0';
      putSeparator();
      for (int k = 0; k < -exponent; ++k) *out++ = '0';
      putDigits(0, count);
    } else if (count <= exponent) {
      putDigits(0, count);
      for (int k = count; k < exponent; ++k) *out++ = '0';
    } else {
      putDigits(0, exponent);
      putSeparator();
      putDigits(exponent, count - exponent);
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      putSeparator();
      putDigits(1, count - 1);
    }
    *out++ = 'E';
    out = std::to_chars(out, out + 8, exponent - 1).ptr;
  }
  return out;
}

void AppendWhole(std::string& out, std::uint64_t value) {
  char buffer[kMaxNumberText];
  out.append(buffer, WriteWhole(buffer, value));
}

void AppendReal(std::string& out, double value, std::string_view separator) {
  char buffer[kMaxNumberText];
  out.append(buffer, WriteReal(buffer, value, separator));
}

std::string RealText(double value, std::string_view separator) {
  std::string text;
  AppendReal(text, value, separator);
  return text;
}

}  // namespace lexaret
