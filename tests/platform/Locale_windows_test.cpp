// The locale as Windows tells it: the regional settings and the ANSI code
// page, which the system names by number.
#include "platform/Locale.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace lexaret {
namespace {

TEST(Locale, ReadsTheRegionalSettings) {
  const TLocaleSettings settings = ReadLocaleFromEnvironment();
  EXPECT_EQ(settings.codePage, std::to_string(::GetACP()));
  EXPECT_NE(settings.decimalSeparator, u'\0');
}

TEST(Locale, CodePages) {
  EXPECT_TRUE(CodePageIsUtf8("65001"));
  TLocaleSettings latin1;
  latin1.codePage = "28591";  // ISO-8859-1
  const TLocale locale(latin1);
  EXPECT_FALSE(locale.CodePageIsUtf8());
  EXPECT_EQ(locale.EncodeInCodePage("1\xC2\xB7" "5\t"), "1\xB7" "5\t");
  EXPECT_EQ(locale.EncodeInCodePage("x\xE2\x82\xAC"), "x?");  // not in Latin-1
  TLocaleSettings western;
  western.codePage = "1252";  // has the euro sign, at 0x80; no look-alike for what it lacks
  EXPECT_EQ(TLocale(western).EncodeInCodePage("\xE2\x82\xAC\xC4\x81"), "\x80?");
}

// Windows announces new regional settings to every top-level window; the
// main window then reads the locale again.
TEST(Locale, RecognisesTheAnnouncementOfNewRegionalSettings) {
  MSG message{};
  message.message = WM_SETTINGCHANGE;
  message.lParam = reinterpret_cast<LPARAM>(L"intl");
  EXPECT_TRUE(IsRegionalSettingsChange("windows_generic_MSG", &message));
  EXPECT_FALSE(IsRegionalSettingsChange("xcb_generic_event_t", &message));
  message.lParam = reinterpret_cast<LPARAM>(L"Environment");
  EXPECT_FALSE(IsRegionalSettingsChange("windows_generic_MSG", &message));
  message.lParam = 0;
  EXPECT_FALSE(IsRegionalSettingsChange("windows_generic_MSG", &message));
  message.message = WM_PAINT;
  message.lParam = reinterpret_cast<LPARAM>(L"intl");
  EXPECT_FALSE(IsRegionalSettingsChange("windows_generic_MSG", &message));
}

}  // namespace
}  // namespace lexaret
