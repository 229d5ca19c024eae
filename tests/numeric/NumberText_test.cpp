#include "numeric/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "numeric/NaturalLog.h"
#include "numeric/ReferenceNumberText.h"

namespace lexaret {
namespace {

TEST(NumberText, Reals) {
  struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e-4, "0.0001"},
      {1e-5, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {1e15 - 1, "999999999999999"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {-std::ldexp(1.0, -51), "-4.44089209850063E-16"},
      {1.0, "1"},
      {100.0, "100"},
      {0.01, "0.01"},
      {-0.02, "-0.02"},
      {12.5, "12.5"},
      {0.999999999999999999, "1"},
      {9.9999999999999995, "10"},          // the carry leaves one digit and a longer number
      {99999.99999999999, "100000"},
      {0.00012345678901234567, "0.000123456789012346"},
      {1.25e300, "1.25E300"},
      {5e-324, "4.94065645841247E-324"},
      {2.5, "2.5"},
      {1234567.25, "1234567.25"},
      {1.7976931348623157e308, "1.79769313486232E308"},  // the largest double: 15 digits round past it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealText(c.value), c.text) << c.value;
  }
}

TEST(NumberText, DecimalSeparatorComesFromTheLocale) {
  TLocaleSettings comma;
  comma.decimalSeparator = u',';
  const TLocale locale(comma);
  const std::string& separator = locale.DecimalSeparatorUtf8();
  EXPECT_EQ(RealText(1.5, separator), "1,5");
  EXPECT_EQ(RealText(1.5e-7, separator), "1,5E-7");
  EXPECT_EQ(RealText(0.01, separator), "0,01");
  EXPECT_EQ(RealText(100, separator), "100");
  TLocaleSettings arabic;
  arabic.decimalSeparator = u'\u066B';
  EXPECT_EQ(RealText(1.5, TLocale(arabic).DecimalSeparatorUtf8()), "1\xD9\xAB" "5");
}

TEST(NumberText, Wholes) {
  std::string text;
  AppendWhole(text, 0);
  text += ' ';
  AppendWhole(text, 4294967295u);
  text += ' ';
  AppendWhole(text, 18446744073709551615ull);
  EXPECT_EQ(text, "0 4294967295 18446744073709551615");
}

// Every digit count and both sides of each place where the digits are made
// differently, against the standard library; the text is written into a
// buffer full of marks to show it ends where it says.
TEST(NumberText, WholesAtEveryLength) {
  std::vector<std::uint64_t> values = {0, 1, 9, 10, 11, 42, 99, 100, 101, 909, 1000, 9999, 10000, 10001,
                                       99999999, 100000000, 100000001, 1000000007};
  for (std::uint64_t power = 1; power <= 1000000000000000000ull; power *= 10) {
    values.push_back(power - 1);
    values.push_back(power);
    values.push_back(power + power / 2);
  }
  for (const std::uint64_t value : values) {
    char expected[kMaxNumberText];
    char* expectedEnd = std::to_chars(expected, expected + kMaxNumberText, value).ptr;
    char text[kMaxNumberText];
    std::memset(text, '#', sizeof text);
    char* end = WriteWhole(text, value);
    EXPECT_EQ(std::string(text, end), std::string(expected, expectedEnd)) << value;
  }
}

std::string Fast(double value) {
  char text[kMaxNumberText];
  return {text, WriteReal(text, value, ".")};
}
std::string Reference(double value) {
  char text[kMaxNumberText];
  return {text, ReferenceWriteReal(text, value, ".")};
}

// The fast conversion gives the reference's bytes: on doubles of every
// exponent, on the edges of its exact range and of the fixed notation, on
// values whose 18th digit is a tie, and on the values a window produces.
TEST(NumberText, FastConversionMatchesTheReference) {
  std::mt19937_64 random(20261217);
  for (int k = 0; k < 200000; ++k) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) {
      ASSERT_EQ(Fast(value), Reference(value)) << std::hexfloat << value;
    }
  }
  std::uniform_real_distribution<double> entropies(0, 24);
  for (int k = 0; k < 200000; ++k) {
    const double value = entropies(random);
    ASSERT_EQ(Fast(value), Reference(value)) << std::hexfloat << value;
  }
  for (int exponent = -20; exponent <= 60; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), std::pow(10.0, exponent % 20),
                         std::nextafter(std::pow(10.0, exponent % 20), 0.0), 1e-4, std::nextafter(1e-4, 0.0), 1e15,
                         std::nextafter(1e15, 0.0), 0.5 + std::ldexp(1.0, -60), 1.25, 9.999999999999999e17}) {
      ASSERT_EQ(Fast(value), Reference(value)) << std::hexfloat << value;
      ASSERT_EQ(Fast(-value), Reference(-value)) << std::hexfloat << value;
    }
  }
  // m / 2^s has exactly s decimals, the last a 5: with d digits before the
  // point and d + s = 19 it lies half-way between two 18-digit numbers.
  for (int digits = 1; digits <= 4; ++digits) {
    const int shift = 19 - digits;
    const double low = std::pow(10.0, digits - 1);
    for (int k = 0; k < 2000; ++k) {
      const double value = low + std::ldexp(static_cast<double>(2 * k + 1), -shift);
      ASSERT_EQ(Fast(value), Reference(value)) << std::hexfloat << value;
    }
  }
}

// The window's entropy terms and running sums of them, for every lag up to
// 5,000 (a sample of counts per lag).
TEST(NumberText, FastConversionMatchesTheReferenceOnWindowValues) {
  for (std::uint32_t lag = 1; lag <= 5000; ++lag) {
    double sum = 0;
    const std::uint32_t step = lag / 64 + 1;
    for (std::uint32_t count = 1; count <= lag; count += step) {
      const double term = (-static_cast<double>(count) / lag) * (NaturalLog(static_cast<double>(count) / lag) * 1.4426950408889634);
      sum = sum + term;
      ASSERT_EQ(Fast(term), Reference(term)) << lag << " " << count;
      ASSERT_EQ(Fast(sum), Reference(sum)) << lag << " " << count;
    }
  }
}

}  // namespace
}  // namespace lexaret
