// Windows side of Locale.h: the user's default locale from the regional
// settings, and the ANSI code page for the distribution file.
#include <string>

#include "platform/Locale.h"
#include "platform/Utf8.h"
#include "platform/WindowsText.h"

namespace lexaret {

TLocaleSettings ReadLocaleFromEnvironment() {
  TLocaleSettings settings;
  // The user's default locale with the user's own overrides (a decimal
  // separator changed in the regional settings), as the system keeps them.
  const wchar_t* locale = LOCALE_NAME_USER_DEFAULT;

  // The locale itself says whether it lowers I to dotless ı.
  wchar_t lowered[2] = {};
  if (::LCMapStringEx(locale, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, L"I", 1, lowered, 2, nullptr, nullptr,
                      0) == 1) {
    settings.turkicCasing = lowered[0] == 0x0131;
  }
  wchar_t decimal[8] = {};
  if (::GetLocaleInfoEx(locale, LOCALE_SDECIMAL, decimal, 8) > 1) {
    settings.decimalSeparator = static_cast<char16_t>(decimal[0]);
  }
  settings.codePage = std::to_string(::GetACP());
  return settings;
}

bool IsRegionalSettingsChange(const char* nativeEventType, const void* message) {
  const std::string_view type(nativeEventType);
  if (type != "windows_generic_MSG" && type != "windows_dispatcher_MSG") return false;
  const MSG* msg = static_cast<const MSG*>(message);
  if (msg->message != WM_SETTINGCHANGE || msg->lParam == 0) return false;
  return std::wstring_view(reinterpret_cast<const wchar_t*>(msg->lParam)) == L"intl";
}

std::string TLocale::EncodeInCodePage(std::string_view utf8) const {
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || CodePageIsUtf8()) return std::string(utf8);

  UINT codePage = 0;
  for (char c : settings_.codePage) {
    if (c < '0' || c > '9') return std::string(utf8.size(), '?');  // not a code page number
    codePage = codePage * 10 + static_cast<UINT>(c - '0');
  }
  // Character by character, so that each one the code page lacks becomes
  // one "?" and nothing is replaced by a look-alike.
  const std::u16string units = DecodeUtf8Lenient(utf8);
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::size_t length = (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ? 2 : 1;
    const std::wstring one(units.begin() + static_cast<std::ptrdiff_t>(i),
                           units.begin() + static_cast<std::ptrdiff_t>(i + length));
    i += length - 1;
    if (one[0] < 0x80) {
      out.push_back(static_cast<char>(one[0]));
      continue;
    }
    char converted[16];
    BOOL lacked = FALSE;
    const int written = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, one.data(), static_cast<int>(one.size()),
                                              converted, sizeof converted, "?", &lacked);
    if (written <= 0 || lacked) {
      out.push_back('?');
    } else {
      out.append(converted, static_cast<std::size_t>(written));
    }
  }
  return out;
}

}  // namespace lexaret
