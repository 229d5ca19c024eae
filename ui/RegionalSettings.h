// Reads the locale again when the system announces new regional settings
// while the program runs (Windows sends them to the main window). A run
// already working keeps the locale it started with.
#pragma once

#include <QAbstractNativeEventFilter>

namespace lexaret {

class TRegionalSettingsFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace lexaret
