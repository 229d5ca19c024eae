// lexaret: the windowed program. It starts the application, creates the main
// window and the hidden Info window, and runs the event loop until the main
// window is closed. It takes no command line and keeps no settings.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "platform/Locale.h"
#include "platform/Process.h"
#include "ui/ApplicationTitle.h"
#include "ui/Hlavni.h"
#include "ui/Info.h"
#include "ui/RegionalSettings.h"

int main(int argc, char** argv) {
  // Without a display Qt would abort with a message of its own; say plainly
  // what is wrong and where the same computation is to be had.
  if (lexaret::DisplayMissing()) {
    std::fputs(
        "Lexaret needs a display for its windows, and there is none here.\n"
        "The same processing runs from the command line: lexaret-batch --help\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  lexaret::TRegionalSettingsFilter regionalSettings;
  application.installNativeEventFilter(&regionalSettings);
  try {
    lexaret::SetProcessLocale(lexaret::ReadLocaleFromEnvironment());
    lexaret::TfrmInfo frmInfo;  // hidden until Info is pressed
    lexaret::THlavniForm HlavniForm(&frmInfo);
    HlavniForm.show();
    return application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, lexaret::ApplicationTitle(QCoreApplication::applicationFilePath()),
                          QString::fromUtf8(error.what()));
    return 1;
  }
}
