#include "platform/Locale.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lexaret {
namespace {

using test::TLocaleGuard;

TEST(Locale, LowersEveryBmpLetterWhateverTheStartingLocale) {
  TLocaleGuard guard(TLocaleSettings{});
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
    EXPECT_EQ(LowerCase(c.from), c.to) << std::hex << int(c.from);
  }
}

TEST(Locale, TurkishAndAzerbaijaniLowerIToDotless) {
  TLocaleSettings turkish;
  turkish.turkicCasing = true;
  TLocaleGuard guard(turkish);
  EXPECT_EQ(LowerCase(u'I'), u'\u0131');
  EXPECT_EQ(LowerCase(u'\u0130'), u'i');
  EXPECT_EQ(LowerCase(u'A'), u'a');
}

class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LANG"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
    for (auto [name, value] : values) ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Locale, ReadsTheEnvironment) {
  {
    ScopedEnvironment env({});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_FALSE(settings.turkicCasing);
    EXPECT_EQ(settings.decimalSeparator, u'.');
    EXPECT_FALSE(CodePageIsUtf8(settings.codePage));  // the C locale is ASCII
  }
  {
    // Whether or not this locale is installed, its name tells the language
    // and the character set.
    ScopedEnvironment env({{"LANG", "tr_TR.UTF-8"}});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_TRUE(settings.turkicCasing);
    EXPECT_TRUE(CodePageIsUtf8(settings.codePage));
  }
  {
    ScopedEnvironment env({{"LANG", "tr_TR.UTF-8"}, {"LC_ALL", "az_AZ.UTF-8"}});
    EXPECT_TRUE(ReadLocaleFromEnvironment().turkicCasing);
  }
  {
    ScopedEnvironment env({{"LANG", "C.UTF-8"}});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_TRUE(CodePageIsUtf8(settings.codePage));
    EXPECT_EQ(settings.decimalSeparator, u'.');
  }
}

TEST(Locale, CodePages) {
  EXPECT_TRUE(CodePageIsUtf8("UTF-8"));
  EXPECT_TRUE(CodePageIsUtf8("utf8"));
  EXPECT_FALSE(CodePageIsUtf8("ISO-8859-1"));
  TLocaleSettings latin1;
  latin1.codePage = "ISO-8859-1";
  TLocaleGuard guard(latin1);
  EXPECT_EQ(EncodeInCodePage("1\xC2\xB7" "5\t"), "1\xB7" "5\t");
  EXPECT_EQ(EncodeInCodePage("x\xE2\x82\xAC"), "x?");  // not in Latin-1
}

}  // namespace
}  // namespace lexaret
