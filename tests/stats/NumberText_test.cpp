/*
 * Checks how numbers become text: RealText keeps at most 15 significant digits, drops trailing
 * zeros and turns to an exponent at 1E15 and at 1E-5, while AppendWhole writes unsigned integers
 * in full. A table of doubles covers the rounding and the change of form. The separator test takes
 * its UTF-8 text from a TLocale and passes it to RealText.
 */
#include "stats/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lexaret {
namespace {

// Digits count from the first nonzero one: 0.00012345678901234567 keeps 123456789012346 after its
// zeros.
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
  // U+066B takes two bytes in UTF-8, so the separator is a string. The literal is split because
  // \xAB would otherwise take in the 5 as a further hex digit.
  EXPECT_EQ(RealText(1.5, TLocale(arabic).DecimalSeparatorUtf8()), "1\xD9\xAB" "5");
}

TEST(NumberText, Wholes) {
  std::string text;
  AppendWhole(text, 0);
  text += ' ';
  // The largest 32-bit and 64-bit values; each call must keep the text already there.
  AppendWhole(text, 4294967295u);
  text += ' ';
  AppendWhole(text, 18446744073709551615ull);
  EXPECT_EQ(text, "0 4294967295 18446744073709551615");
}

}  // namespace
}  // namespace lexaret
