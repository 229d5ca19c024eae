// The user's locale as Lexaret needs it: the one-unit-for-one-unit lower-case
// map, the decimal separator of number text and the code page in which the
// distribution file is written. The locale is read once at start
// (ReadLocaleFromEnvironment) and applied process-wide; tests apply their own.
#pragma once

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

// Makes `settings` the locale of the process. Not thread-safe: call it before
// any work starts.
void ApplyLocale(const TLocaleSettings& settings);
const TLocaleSettings& CurrentLocale();

namespace detail {
extern char16_t gLowerCaseMap[65536];
}

// The lower-case form of one code unit; a unit without one is returned as is.
inline char16_t LowerCase(char16_t unit) { return detail::gLowerCaseMap[unit]; }

// The decimal separator as UTF-8, ready to append to number text.
const std::string& DecimalSeparatorUtf8();

// True when the distribution file's code page is UTF-8 (its text then starts
// with the byte-order mark).
bool CodePageIsUtf8(std::string_view codePage);

// `utf8` converted to the current code page; characters it lacks become "?".
std::string EncodeInCodePage(std::string_view utf8);

}  // namespace lexaret
