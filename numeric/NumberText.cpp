// Reals are written from their first 18 significant digits (correctly
// rounded), which are then rounded half up to 15 digits:
// that double rounding is the format's, and only values whose 16th to 18th
// digits sit at a half-way point can come out otherwise than a direct
// rounding to 15 digits would. Values from 1e-4 up to below 1e15 are written
// in fixed notation, all others as d.dddE-x.
#include "numeric/NumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>


namespace lexaret {

namespace {

static_assert(std::endian::native == std::endian::little, "digits are laid out as little-endian words");

// The eight decimal digits of `value` (< 10^8, leading zeros included) as
// the bytes 0-9 of a word whose lowest byte is the first digit: both halves
// of four digits are split into pairs, then every pair into two digits, all
// lanes at once with multiplications by reciprocals that are exact in range.
std::uint64_t EightDigitValues(std::uint32_t value) {
  const std::uint64_t merged = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  const std::uint64_t hundreds = ((merged * 10486) >> 20) & ((std::uint64_t{0x7F} << 32) | 0x7F);
  const std::uint64_t pairs = ((merged - 100 * hundreds) << 16) + hundreds;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((pairs - 10 * tens) << 8);
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030ull;

}  // namespace

char* WriteWhole(char* out, std::uint64_t value) {
  if (value >= 100000000) {
    // Token numbers of long runs: the digits above the last eight as a
    // smaller number, then those eight, leading zeros and all.
    if (value >= 10000000000000000ull) return std::to_chars(out, out + kMaxNumberText, value).ptr;
    out = WriteWhole(out, value / 100000000);
    const std::uint64_t text = EightDigitValues(static_cast<std::uint32_t>(value % 100000000)) + kAsciiZeros;
    std::memcpy(out, &text, 8);
    return out + 8;
  }
  if (value < 100) {
    // Counts of types and hapax in small windows: two bytes, one of them
    // taken back when the value has a single digit.
    const bool one = value < 10;
    const char pair[2] = {static_cast<char>('0' + (one ? value : value / 10)), static_cast<char>('0' + value % 10)};
    std::memcpy(out, pair, 2);
    return out + 2 - one;
  }
  // The leading zeros are the lowest zero bytes; the word is shifted past
  // them and stored whole (the caller's room is kMaxNumberText bytes).
  const std::uint64_t digits = EightDigitValues(static_cast<std::uint32_t>(value));
  const int zeros = std::countr_zero(digits) / 8;
  const std::uint64_t text = (digits + kAsciiZeros) >> (8 * zeros);
  std::memcpy(out, &text, 8);
  return out + 8 - zeros;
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
    auto scale = [&] { return static_cast<unsigned __int128>(mantissa) * kPowersOfTen[static_cast<std::size_t>(14 - decimal)]; };
    unsigned __int128 scaled = scale();
    fifteen = static_cast<std::uint64_t>(scaled >> shift);
    if (fifteen >= kPowersOfTen[15]) {
      ++decimal;
      scaled = scale();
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

// The 15 digits d1..d15 as the bytes of a 128-bit word, the first digit in
// the lowest byte (d16 is 0), kept in registers: parts of it are stored
// straight into the output by shifting, never read back from memory.
struct TDigitWord {
  unsigned __int128 text;  // ASCII
  int count;               // significant digits, without trailing zeros
};

TDigitWord DigitWord(std::uint64_t fifteen) {
  const std::uint64_t sixteen = fifteen * 10;
  const unsigned __int128 values =
      EightDigitValues(static_cast<std::uint32_t>(sixteen / 100000000)) |
      static_cast<unsigned __int128>(EightDigitValues(static_cast<std::uint32_t>(sixteen % 100000000))) << 64;
  // Trailing zero digits are the highest zero bytes; d1 is never 0.
  const std::uint64_t high = static_cast<std::uint64_t>(values >> 64);
  const int zeroBytes = high != 0 ? std::countl_zero(high) / 8 : 8 + std::countl_zero(static_cast<std::uint64_t>(values)) / 8;
  const unsigned __int128 zeros = kAsciiZeros | static_cast<unsigned __int128>(kAsciiZeros) << 64;
  return {values + zeros, 16 - zeroBytes};
}

void Store16(char* out, unsigned __int128 text) { std::memcpy(out, &text, 16); }

}  // namespace

char* WriteReal(char* out, double value, std::string_view separator) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::signbit(value)) *out++ = '-';
  int exponent = 0;  // value = 0.d1d2... * 10^exponent
  const TDigitWord digits = DigitWord(FifteenDigits(std::fabs(value), exponent));
  const int count = digits.count;
  // Digits are stored 16 at a time and the text moved on by as many as
  // belong: fixed-size stores, no library call (the buffer has the room).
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
      std::memcpy(out, "000", 3);
      out += -exponent;
      Store16(out, digits.text);
      out += count;
    } else if (count <= exponent) {
      Store16(out, digits.text);
      out += count;
      std::memcpy(out, "0000000000000000", 16);
      out += exponent - count;
    } else {
      Store16(out, digits.text);
      out += exponent;
      putSeparator();
      Store16(out, digits.text >> (8 * exponent));
      out += count - exponent;
    }
  } else {
    *out++ = static_cast<char>(digits.text);
    if (count > 1) {
      putSeparator();
      Store16(out, digits.text >> 8);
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
