// The user's locale as Lexaret needs it: the one-unit-for-one-unit lower-case
// map, the decimal separator of number text and the code page in which the
// distribution file is written.
//
// A TLocale is fixed once made. The process keeps one current locale (read
// at start, replaced when the system announces new regional settings); a
// run takes the current one into its settings at its start and uses only
// that, so a change while it works cannot change its results halfway.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace lexaret {

struct TLocaleSettings {
  // The locale lowers I to dotless ı (U+0131), as Turkish, Azerbaijani and
  // a few more do; İ lowers to i in every locale.
  bool turkicCasing = false;
  // The first character of the locale's decimal symbol.
  char16_t decimalSeparator = u'.';
  // The locale's character set, as the system names it ("UTF-8",
  // "ISO-8859-1", "ANSI_X3.4-1968", ...).
  std::string codePage = "UTF-8";
};

// The settings of the user's locale, from the environment on POSIX (LC_ALL,
// then LC_CTYPE or LC_NUMERIC, then LANG) and from the regional settings on
// Windows. Anything the system cannot tell keeps the default above.
TLocaleSettings ReadLocaleFromEnvironment();

class TLocale {
 public:
  explicit TLocale(const TLocaleSettings& settings = {});

  const TLocaleSettings& Settings() const { return settings_; }
  // The lower-case form of one code unit; a unit without one is returned as is.
  char16_t LowerCase(char16_t unit) const { return lowerCase_[unit]; }
  // The whole map, for loops that lower many units.
  const char16_t* LowerCaseMap() const { return lowerCase_.data(); }
  // The decimal separator as UTF-8, ready to append to number text.
  const std::string& DecimalSeparatorUtf8() const { return decimalSeparatorUtf8_; }
  // True when the distribution file's code page is UTF-8 (its text then
  // starts with the byte-order mark).
  bool CodePageIsUtf8() const;
  // `utf8` converted to the code page; characters it lacks become "?".
  std::string EncodeInCodePage(std::string_view utf8) const;

 private:
  TLocaleSettings settings_;
  std::array<char16_t, 65536> lowerCase_;
  std::string decimalSeparatorUtf8_;
};

using TLocaleRef = std::shared_ptr<const TLocale>;

// The current locale of the process; the untailored default with a full
// stop until SetProcessLocale is called. Both are safe from any thread.
TLocaleRef ProcessLocale();
void SetProcessLocale(const TLocaleSettings& settings);

bool CodePageIsUtf8(std::string_view codePage);

// True when a native event that a window received (its type name and
// message, as Qt's native event filters see them) announces new regional
// settings: WM_SETTINGCHANGE for "intl" on Windows. Never on POSIX, where
// the locale comes from the environment and does not change.
bool IsRegionalSettingsChange(const char* nativeEventType, const void* message);

}  // namespace lexaret
