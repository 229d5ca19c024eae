// Windows announces new regional settings with WM_SETTINGCHANGE ("intl") to
// every top-level window; the program then reads the locale again, so the
// next run uses the new decimal separator. The separator is changed as the
// regional settings dialog changes it (SetLocaleInfoW, which writes
// HKCU\Control Panel\International\sDecimal).
#include <QApplication>
#include <QTest>
#include <windows.h>

#include "platform/Locale.h"
#include "ui/RegionalSettings.h"

using namespace lexaret;

class RegionalSettingsTest : public QObject {
  Q_OBJECT

 private:
  static void SetDecimal(const wchar_t* separator) {
    QVERIFY(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    wchar_t stored[8] = {};
    DWORD size = sizeof stored;
    QVERIFY(::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr,
                           stored, &size) == ERROR_SUCCESS);
    QCOMPARE(stored[0], separator[0]);
  }

  static void Announce(TRegionalSettingsFilter& filter, const wchar_t* what) {
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(what);
    filter.nativeEventFilter("windows_generic_MSG", &message, nullptr);
  }

 private slots:
  void newDecimalSeparatorIsReadWhenAnnounced() {
    TRegionalSettingsFilter filter;
    SetProcessLocale(ReadLocaleFromEnvironment());
    const char16_t before = ProcessLocale()->Settings().decimalSeparator;
    const wchar_t* other = before == u',' ? L"." : L",";
    SetDecimal(other);
    Announce(filter, L"Environment");  // another setting: nothing is read
    QCOMPARE(ProcessLocale()->Settings().decimalSeparator, before);
    Announce(filter, L"intl");
    QCOMPARE(static_cast<wchar_t>(ProcessLocale()->Settings().decimalSeparator), other[0]);
    const wchar_t restore[2] = {static_cast<wchar_t>(before), 0};
    SetDecimal(restore);
    Announce(filter, L"intl");
    QCOMPARE(ProcessLocale()->Settings().decimalSeparator, before);
  }
};

QTEST_MAIN(RegionalSettingsTest)
#include "RegionalSettings_windows_test.moc"
