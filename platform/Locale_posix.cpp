// POSIX side of Locale.h: the locale named by the environment, and iconv for
// code pages other than UTF-8.
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include "platform/Locale.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

// The locale name that governs `category`, as setlocale would choose it.
std::string LocaleName(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// The character set written in the name itself ("de_DE.ISO-8859-1"), for a
// locale that is not installed here.
std::string CodeSetOfName(const std::string& name) {
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) return "";
  return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

}  // namespace

TLocaleSettings ReadLocaleFromEnvironment() {
  TLocaleSettings settings;
  std::string ctype = LocaleName("LC_CTYPE");
  locale_t ctypeLocale = newlocale(LC_CTYPE_MASK, ctype.c_str(), static_cast<locale_t>(0));
  if (ctypeLocale != static_cast<locale_t>(0)) {
    settings.codePage = nl_langinfo_l(CODESET, ctypeLocale);
    // The locale itself says whether it lowers I to dotless ı (Turkish,
    // Azerbaijani, Kurmanji, Crimean Tatar, Tatar in Latin script...).
    settings.turkicCasing = towlower_l(L'I', ctypeLocale) == 0x0131;
    freelocale(ctypeLocale);
  } else if (std::string named = CodeSetOfName(ctype); !named.empty()) {
    settings.codePage = named;
  } else {
    settings.codePage = "ANSI_X3.4-1968";
  }

  std::string numeric = LocaleName("LC_NUMERIC");
  locale_t numericLocale = newlocale(LC_NUMERIC_MASK, numeric.c_str(), static_cast<locale_t>(0));
  if (numericLocale != static_cast<locale_t>(0)) {
    std::u16string radix = DecodeUtf8Lenient(nl_langinfo_l(RADIXCHAR, numericLocale));
    if (!radix.empty()) settings.decimalSeparator = radix[0];
    freelocale(numericLocale);
  }
  return settings;
}

bool IsRegionalSettingsChange(const char*, const void*) { return false; }

std::string TLocale::EncodeInCodePage(std::string_view utf8) const {
  const std::string& codePage = settings_.codePage;
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || lexaret::CodePageIsUtf8(codePage)) return std::string(utf8);

  std::string out;
  iconv_t converter = iconv_open(codePage.c_str(), "UTF-8");
  std::u16string units = DecodeUtf8Lenient(utf8);
  for (std::size_t i = 0; i < units.size(); ++i) {
    char16_t unit = units[i];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
      continue;
    }
    std::string one = EncodeUtf8(std::u16string_view(&units[i], 1));
    char converted[16];
    char* in = one.data();
    std::size_t inLeft = one.size();
    char* to = converted;
    std::size_t toLeft = sizeof converted;
    if (converter != reinterpret_cast<iconv_t>(-1) &&
        iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) && inLeft == 0) {
      out.append(converted, static_cast<std::size_t>(to - converted));
    } else {
      out.push_back('?');
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return out;
}

}  // namespace lexaret
