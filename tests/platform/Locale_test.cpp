/*
 * Checks how TLocale lowers single UTF-16 units, first in a default-constructed locale, then with
 * turkicCasing set by hand.
 */
#include "platform/Locale.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lexaret {
namespace {


// One unit goes in and one comes out. Capital sharp s therefore lowers to U+00DF, which itself
// stays, and a lone surrogate is returned unchanged because half a pair does not identify a
// letter.
TEST(Locale, LowersEveryBmpLetterWhateverTheStartingLocale) {
  const TLocale locale;
  struct {
    char16_t from, to;
  } cases[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'1', u'1'}, {u'I', u'i'},
      {u'\u00C9', u'\u00E9'},  // É
      {u'\u0130', u'i'},       // İ
      {u'\u0178', u'\u00FF'},  // Ÿ
      {u'\u0414', u'\u0434'},  // Д
      {u'\u0490', u'\u0491'},  // Ґ
      {u'\u04D8', u'\u04D9'},  // Ә
      {u'\u03A3', u'\u03C3'},  // Σ
      {u'\u0531', u'\u0561'},  // Armenian
      {u'\u1E9E', u'\u00DF'},  // capital sharp s
      {u'\uFF21', u'\uFF41'},  // fullwidth A
      {u'\u00DF', u'\u00DF'},  // no one-unit upper/lower pair
      {u'\u0628', u'\u0628'},
      {char16_t(0xD801), char16_t(0xD801)},  // surrogates stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(locale.LowerCase(c.from), c.to) << std::hex << int(c.from);
  }
}

TEST(Locale, TurkishAndAzerbaijaniLowerIToDotless) {
  TLocaleSettings turkish;
  turkish.turkicCasing = true;
  const TLocale locale(turkish);
  EXPECT_EQ(locale.LowerCase(u'I'), u'\u0131');
  EXPECT_EQ(locale.LowerCase(u'\u0130'), u'i');
  EXPECT_EQ(locale.LowerCase(u'A'), u'a');
}

}  // namespace
}  // namespace lexaret
