// The application's title, as the error box shows it: the program file's
// name up to its first full stop, every letter after the first in lower case.
#pragma once

#include <QString>

namespace lexaret {

QString ApplicationTitle(const QString& programPath);

}  // namespace lexaret
