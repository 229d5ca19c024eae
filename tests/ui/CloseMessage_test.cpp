// The main window under a real X server (Xvfb), closed during a run by the
// close request a window manager sends for the title bar's button or
// Alt+F4 (WM_DELETE_WINDOW): the run stops, unwinds and the window closes,
// whenever the request comes and whether or not the progress dialog shows.
// Sent through the X server, the request takes the road a user's does, which
// a close() in code does not.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <xcb/xcb.h>

#include "TestSupport.h"
#include "ui/Hlavni.h"
#include "ui/Info.h"

using namespace lexaret;

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// What a window manager sends when the user closes a window.
void SendCloseRequest(QWidget* window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  QVERIFY(x11 != nullptr);
  xcb_connection_t* connection = x11->connection();
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window->winId());
  event.type = Atom(connection, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

}  // namespace

class CloseMessageTest : public QObject {
  Q_OBJECT

 private slots:
  void closeRequestStopsTheRun() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    test::TTempDir dir;
    // The window's remembered settings go to the test's own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path().string()));
    // A run of many seconds, with every series line written.
    std::string text;
    for (int k = 0; k < 6000000; ++k) text += "w" + std::to_string(k % 70000) + " ";
    test::WriteBytes(dir / "long.txt", text);
    int shown = 0;
    TMainWindowDialogs dialogs{
        [](QWidget*) { return QStringList(); },
        [&](QWidget*, const QString&, const QString&, const QString&) { ++shown; return false; },
        [&](QWidget*, const QString&, const QString&) { ++shown; },
        [&](QWidget*, const QString&, const QString&) { ++shown; },
        [](QWidget*, TMeasureChoice&, const TRunSettings&) { return false; },
        [&](QWidget*, const QString&, const QString&) { ++shown; },
        [](QWidget*, const QString&, const QString&) { return true; },
    };
    const struct {
      int showAfterMs;  // when the progress dialog shows
      int closeAtMs;
    } cases[] = {{100000, 150}, {100000, 300}, {100000, 1200}, {100, 150}, {100, 300}, {100, 1200}};
    for (const auto& c : cases) {
      const QString which = QString("dialog after %1 ms, closed at %2 ms").arg(c.showAfterMs).arg(c.closeAtMs);
      test::WriteBytes(dir / "OutAverage.txt", "earlier");
      TfrmInfo info;
      THlavniForm form(&info, dialogs);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      form.SetShowProgressAfter(c.showAfterMs);
      form.InputDruh->setCurrentIndex(3);
      form.OutFileNameEdit->setText(QString::fromStdString((dir / "Out").string()));
      // Eight times over: a run that lasts well past the last close request
      // however quick the machine (two took under 1.2 s on some).
      QStringList list;
      for (int k = 0; k < 8; ++k) list << QString::fromStdString((dir / "long.txt").string());
      form.JmenoZpracovavany->setPlainText(list.join("\n"));
      QTimer::singleShot(c.closeAtMs, &form, [&] { SendCloseRequest(&form); });
      QElapsedTimer clock;
      clock.start();
      form.ProcessClick();
      QVERIFY2(clock.elapsed() < 15000, qPrintable("the run was not stopped: " + which));
      QVERIFY2(!form.isVisible(), qPrintable("the window stayed open: " + which));
      QCOMPARE(shown, 0);
      // Stopped, not finished: the earlier averages stay.
      QCOMPARE(test::ReadBytes(dir / "OutAverage.txt"), std::string("earlier"));
    }
  }
};

QTEST_MAIN(CloseMessageTest)
#include "CloseMessage_test.moc"
