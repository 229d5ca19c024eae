/*
 * Checks ParseSpinValue against a table of field texts and the numbers they stand for, then the
 * unsigned reading of a negative value.
 */
#include "run/SpinValue.h"

#include <gtest/gtest.h>

namespace lexaret {
namespace {

// Text that is not wholly a number gives 0, and so does one out of range: "2147483648" is not
// clamped and "$FFFFFFFF" does not become -1. Blanks are accepted before the number, not after it.
TEST(SpinValue, ReadsLikeTheWindowsNumberFields) {
  struct {
    std::u16string text;
    std::int32_t value;
  } cases[] = {
      {u"100", 100},       {u"", 0},           {u"abc", 0},         {u"2.5", 0},
      {u"2,5", 0},         {u"  42", 42},      {u"42 ", 0},         {u"-1", -1},
      {u"+7", 7},          {u"-", 0},          {u"$10", 16},        {u"x1f", 31},
      {u"X1F", 31},        {u"0x1F", 31},      {u"0X10", 16},       {u"-$10", -16},
      {u"$", 0},           {u"0x", 0},         {u"$G", 0},          {u"12a", 0},
      {u"2147483647", 2147483647}, {u"2147483648", 0}, {u"-2147483648", -2147483647 - 1},
      {u"-2147483649", 0}, {u"99999999999999999999", 0}, {u"$7FFFFFFF", 2147483647},
      {u"$FFFFFFFF", 0},   {u"007", 7},        {u"\t5", 5},         {u"\u0661", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSpinValue(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
  // -1 wraps to 2^32 - 1.
  EXPECT_EQ(SpinValueAsUnsigned(-1), 4294967295u);
}

}  // namespace
}  // namespace lexaret
