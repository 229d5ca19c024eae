#include "ui/RegionalSettings.h"

#include <QByteArray>

#include "platform/Locale.h"

namespace lexaret {

bool TRegionalSettingsFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (IsRegionalSettingsChange(eventType.constData(), message)) SetProcessLocale(ReadLocaleFromEnvironment());
  return false;  // the window handles the message as ever
}

}  // namespace lexaret
