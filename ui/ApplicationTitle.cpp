/*
 * Turns a program path into a title: "/opt/LEXARET.bin.x" gives "Lexaret", and ".hidden" gives an
 * empty string.
 */
#include "ui/ApplicationTitle.h"

#include <QFileInfo>

namespace lexaret {

QString ApplicationTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  name = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace lexaret
