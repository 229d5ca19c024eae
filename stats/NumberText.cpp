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

constexpr std::uint64_t kTenTo17 = 100000000000000000u;
constexpr std::uint64_t kTenTo18 = 1000000000000000000u;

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

void EighteenDigitsByToChars(double value, char digits[18], int& exponent) {
  // "d.ddddddddddddddddde+XX"
  char scientific[40];
  char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 17).ptr;
  digits[0] = scientific[0];
  std::memcpy(digits + 1, scientific + 2, 17);
  std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), end, exponent);
  exponent += 1;
}

// The first 18 significant digits of the positive finite `value`, correctly
// rounded (ties to even, as std::to_chars), and the exponent with
// value = 0.d1d2... * 10^exponent. Values from 2^-14 to below 2^52, the
// measures' whole range, are done exactly in 128-bit integers: with
// value = m * 2^-s, the digits are m * 10^k / 2^s rounded, for the k that
// leaves 18 digits before the point. Others go through std::to_chars.
void EighteenDigits(double value, char digits[18], int& exponent) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>(bits >> 52);
  if (biased < 1023 - 14 || biased >= 1023 + 52) {
    EighteenDigitsByToChars(value, digits, exponent);
    return;
  }
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // 1 to 66
  // floor(log10 value) is floor((biased - 1023) * log10 2) or one more.
  int decimal = ((biased - 1023) * 78913) >> 18;
  unsigned __int128 scaled;
  std::uint64_t whole;
  for (;;) {
    scaled = static_cast<unsigned __int128>(mantissa) * PowerOfTen(17 - decimal);
    whole = static_cast<std::uint64_t>(scaled >> shift);
    if (whole < kTenTo18) break;
    ++decimal;
  }
  const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(whole) << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole == kTenTo18) {
    whole = kTenTo17;
    ++decimal;
  }
  for (int k = 17; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  exponent = decimal + 1;
}

}  // namespace

char* WriteReal(char* out, double value, std::string_view separator) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::signbit(value)) *out++ = '-';
  char digits[18];
  int exponent = 0;  // value = 0.d1d2... * 10^exponent
  EighteenDigits(std::fabs(value), digits, exponent);

  int count = 15;
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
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
