// The locale as POSIX systems tell it: from the environment, with locales
// generated from the C library's sources, and iconv for the code page.
#include "platform/Locale.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "TestSupport.h"

namespace lexaret {
namespace {

class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LANG", "LOCPATH"}) {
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

// Locales generated from the C library's sources into a folder of their own
// (once, reused by later runs), so that the tests do not depend on which
// locales this machine has installed. Empty when they cannot be generated.
const std::string& GeneratedLocales() {
  static const std::string folder = [] {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lexaret-test-locales";
    std::filesystem::create_directories(path);
    const char* sources[][2] = {{"tr_TR", "tr_TR.UTF-8"},   {"az_AZ", "az_AZ.UTF-8"},
                                {"ku_TR", "ku_TR.UTF-8"},   {"crh_UA", "crh_UA.UTF-8"},
                                {"tt_RU@iqtelif", "tt_RU.UTF-8@iqtelif"}, {"de_DE", "de_DE.UTF-8"}};
    for (const auto& [source, name] : sources) {
      const auto complete = [&] {
        return std::filesystem::exists(path / name / "LC_CTYPE") && std::filesystem::exists(path / name / "LC_NUMERIC");
      };
      if (complete()) continue;
      const std::string command = std::string("localedef -i '") + source + "' -f UTF-8 '" + (path / name).string() +
                                  "' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0 && !complete()) return std::string();
    }
    return path.string();
  }();
  return folder;
}

TEST(Locale, ReadsTheEnvironment) {
  {
    ScopedEnvironment env({});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_FALSE(settings.turkicCasing);
    EXPECT_EQ(settings.decimalSeparator, u'.');
    EXPECT_FALSE(CodePageIsUtf8(settings.codePage));  // the C locale is ASCII
  }
  {
    // A locale that is not installed still tells its character set by name.
    ScopedEnvironment env({{"LANG", "xx_YY.UTF-8"}});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_FALSE(settings.turkicCasing);
    EXPECT_TRUE(CodePageIsUtf8(settings.codePage));
  }
  {
    ScopedEnvironment env({{"LANG", "C.UTF-8"}});
    TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_TRUE(CodePageIsUtf8(settings.codePage));
    EXPECT_EQ(settings.decimalSeparator, u'.');
  }
}

// Whether I lowers to dotless ı is what the locale's own case mapping does,
// not a list of language names: Kurmanji, Crimean Tatar and Tatar in Latin
// script do it as Turkish and Azerbaijani do; German does not.
TEST(Locale, DotlessICasingFollowsTheLocalesOwnMapping) {
  if (GeneratedLocales().empty()) {
    GTEST_SKIP() << "localedef could not generate the test locales (Debian package \"locales\" missing?)";
  }
  const struct {
    const char* name;
    bool turkic;
  } cases[] = {
      {"tr_TR.UTF-8", true},  {"az_AZ.UTF-8", true},          {"ku_TR.UTF-8", true},
      {"crh_UA.UTF-8", true}, {"tt_RU.UTF-8@iqtelif", true}, {"de_DE.UTF-8", false},
  };
  for (const auto& c : cases) {
    ScopedEnvironment env({{"LOCPATH", GeneratedLocales().c_str()}, {"LC_ALL", c.name}});
    const TLocaleSettings settings = ReadLocaleFromEnvironment();
    EXPECT_EQ(settings.turkicCasing, c.turkic) << c.name;
    const TLocale locale(settings);
    EXPECT_EQ(locale.LowerCase(u'I'), c.turkic ? u'\u0131' : u'i') << c.name;
    EXPECT_EQ(locale.LowerCase(u'\u0130'), u'i') << c.name;
  }
  {
    // German numbers: the decimal comma comes from the same locale files.
    ScopedEnvironment env({{"LOCPATH", GeneratedLocales().c_str()}, {"LC_ALL", "de_DE.UTF-8"}});
    EXPECT_EQ(ReadLocaleFromEnvironment().decimalSeparator, u',');
  }
}

TEST(Locale, CodePages) {
  EXPECT_TRUE(CodePageIsUtf8("UTF-8"));
  EXPECT_TRUE(CodePageIsUtf8("utf8"));
  EXPECT_FALSE(CodePageIsUtf8("ISO-8859-1"));
  TLocaleSettings latin1;
  latin1.codePage = "ISO-8859-1";
  const TLocale locale(latin1);
  EXPECT_FALSE(locale.CodePageIsUtf8());
  EXPECT_EQ(locale.EncodeInCodePage("1\xC2\xB7" "5\t"), "1\xB7" "5\t");
  EXPECT_EQ(locale.EncodeInCodePage("x\xE2\x82\xAC"), "x?");  // not in Latin-1
}

}  // namespace
}  // namespace lexaret
