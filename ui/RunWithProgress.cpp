#include "ui/RunWithProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "platform/Error.h"
#include "ui/WorkerEnd.h"

namespace lexaret {

TRunProgressDialog::TRunProgressDialog(QWidget* parent, const TRunSettings& settings, TStopFlag& stop)
    : QDialog(parent), settings_(settings), stop_(stop) {
  setObjectName("RunProgress");
  setWindowTitle("Processing");
  // Not modal: a modal dialog would make the system drop a close request
  // for the main window, which must stop the run. TInputHold keeps the
  // other windows from taking input instead.
  setWindowModality(Qt::NonModal);
  auto* layout = new QVBoxLayout(this);
  PassLabel = new QLabel(this);
  FileLabel = new QLabel(this);
  AmountLabel = new QLabel(this);
  TimeLabel = new QLabel(this);
  SeriesLabel = new QLabel(this);
  SeriesLabel->hide();
  StopButton = new QPushButton("Stop", this);
  StopButton->setObjectName("Stop");
  Bar = new QProgressBar(this);
  Bar->setObjectName("Bar");
  Bar->setRange(0, 1000);
  Bar->setValue(0);
  Bar->setTextVisible(false);  // the percentage is in the text below it
  layout->addWidget(PassLabel);
  layout->addWidget(FileLabel);
  layout->addWidget(Bar);
  for (QLabel* label : {AmountLabel, TimeLabel, SeriesLabel}) layout->addWidget(label);
  layout->addWidget(StopButton, 0, Qt::AlignRight);
  FileLabel->setMinimumWidth(360);
  connect(StopButton, &QPushButton::clicked, this, &TRunProgressDialog::reject);
}

void TRunProgressDialog::reject() {
  stop_ = true;
  StopButton->setEnabled(false);
  StopButton->setText("Stopping...");
}

namespace {

// For the run's duration: no window but the progress dialog takes user
// input (keys, mouse buttons, wheel, drops, shortcuts), while everything
// else, a close request above all, reaches the windows as always.
class TInputHold : public QObject {
 public:
  TInputHold() { QCoreApplication::instance()->installEventFilter(this); }
  ~TInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
  void Allow(QWidget* dialog) { allowed_ = dialog; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Keys go to the dialog wherever the focus was (Esc stops the run),
        // as they would to a modal dialog.
        if (InDialog(watched)) return false;
        if (allowed_ != nullptr && !forwarding_) {
          forwarding_ = true;
          QCoreApplication::sendEvent(allowed_->focusWidget() != nullptr ? allowed_->focusWidget() : allowed_, event);
          forwarding_ = false;
        }
        return true;
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        return !InDialog(watched);
      default:
        return false;
    }
  }

 private:
  bool InDialog(QObject* object) const {
    if (allowed_ == nullptr) return false;
    for (; object != nullptr; object = object->parent()) {
      if (object == allowed_) return true;
      if (auto* window = qobject_cast<QWindow*>(object)) {
        return allowed_->windowHandle() == window;
      }
    }
    return false;
  }
  QWidget* allowed_ = nullptr;
  bool forwarding_ = false;
};

QString Megabytes(const QLocale& locale, std::uint64_t bytes) {
  return locale.toString(static_cast<double>(bytes) / 1e6, 'f', 1) + " MB";
}

QString Duration(double seconds) {
  const auto whole = static_cast<long long>(seconds);
  if (whole >= 3600) {
    return QString("%1:%2:%3").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar('0')).arg(whole % 60, 2, 10, QChar('0'));
  }
  return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

}  // namespace

void TRunProgressDialog::Show(const TRunProgress& progress, double seconds) {
  const QLocale locale;
  PassLabel->setText(QString("Pass %1 of 2").arg(progress.pass));
  const std::size_t entries = settings_.FileList.size();
  const auto nameOf = [&](std::size_t entry) {
    return QFileInfo(QString::fromStdU16String(settings_.FileList[entry])).fileName();
  };
  // The entry being read: pass 1 counts finished entries, pass 2 says which.
  const std::size_t entry = progress.pass == 1 ? progress.entriesDone : progress.entry;
  if (progress.writing) {
    FileLabel->setText("Writing the distribution and averages files");
  } else if (progress.checking && progress.entry < entries) {
    // A large file is checked whole before it is read.
    FileLabel->setText(
        QString("Checking file %1 of %2: %3").arg(progress.entry + 1).arg(progress.entries).arg(nameOf(progress.entry)));
  } else if (entry < entries && (progress.pass == 1 || progress.bytesRead > 0)) {
    FileLabel->setText(QString("File %1 of %2: %3").arg(entry + 1).arg(progress.entries).arg(nameOf(entry)));
  } else {
    FileLabel->setText(QString("All %1 files").arg(progress.entries));
  }
  // The share of all the bytes both passes read, as the files'
  // sizes promised at the start.
  const double done = progress.bytesTotal == 0
                          ? 0
                          : std::min(1.0, static_cast<double>(progress.bytesDone) / static_cast<double>(progress.bytesTotal));
  if (progress.bytesTotal == 0 || progress.writing) {
    Bar->setRange(0, 0);  // busy
  } else {
    Bar->setRange(0, 1000);
    Bar->setValue(static_cast<int>(done * 1000));
  }
  QString amount;
  if (progress.bytesTotal > 0) amount = locale.toString(100 * done, 'f', 1) + " % done, ";
  amount += Megabytes(locale, progress.bytesRead) + " read, " + locale.toString(static_cast<qulonglong>(progress.tokens)) +
            " tokens";
  AmountLabel->setText(amount);
  // The time left, once enough is done to tell.
  QString time = "Time: " + Duration(seconds);
  if (done >= 0.01 && done < 1 && seconds >= 2) time += ", about " + Duration(seconds * (1 - done) / done) + " left";
  TimeLabel->setText(time);
  // A small "output every" makes a series (and measures) of gigabytes: say
  // where it goes.
  const std::uint64_t written = progress.seriesBytes + progress.measuresBytes;
  const double projected = done >= 0.01 ? static_cast<double>(written) / done : 0;
  SeriesLabel->setVisible(projected >= 1e8);
  if (projected >= 1e8) {
    SeriesLabel->setText(QString(progress.measuresBytes > 0 ? "Series and measures files: " : "Series file: ") +
                         Megabytes(locale, written) + " so far, about " +
                         Megabytes(locale, static_cast<std::uint64_t>(projected)) + " in all");
  }
}

TRunOutcome RunWithProgress(QWidget* parent, const TRunSettings& settings, TStopFlag& stop, int showAfterMs) {
  // What the worker leaves for this thread, under the mutex.
  struct TShared {
    std::mutex mutex;
    TRunProgress progress;
    TRunOutcome outcome;  // the worker's, read once it has finished
  } shared;
  // Until the run's first report (the first piece of a large file comes
  // after its whole text is checked), the dialog shows the list's start.
  shared.progress.entries = settings.FileList.size();
  stop = false;
  QEventLoop loop;
  TWorkerEnd end(loop);
  QElapsedTimer clock;
  clock.start();

  std::thread worker([&] {
    auto observe = [&](const TRunProgress& progress) {
      std::lock_guard<std::mutex> lock(shared.mutex);
      shared.progress = progress;
    };
    TRunOutcome outcome;
    try {
      outcome.message = QString::fromStdString(DoneMessage(RunProcessing(settings, TRunObserver::Of(observe), &stop)));
    } catch (const TError& error) {
      outcome.kind = error.IsStop() ? TRunOutcome::kStopped : TRunOutcome::kFailed;
      outcome.message = QString::fromStdString(ErrorForDisplay(error));
    } catch (const std::bad_alloc&) {
      outcome = {TRunOutcome::kFailed, "Out of memory."};
    } catch (const std::exception& error) {
      outcome = {TRunOutcome::kFailed, QString::fromStdString(MessageForDisplay(error.what()))};
    }
    shared.outcome = outcome;
    end.Finish();
  });
  auto finished = [&] { return end.Finished(); };

  // A short run: the windows draw, but take no input, as if it held them.
  TInputHold hold;
  QTimer::singleShot(showAfterMs, &loop, &QEventLoop::quit);
  loop.exec();
  if (!finished() && stop) {
    while (!finished()) end.WaitAMoment();  // closed meanwhile: no dialog
  } else if (!finished()) {
    TRunProgressDialog dialog(parent, settings, stop);
    hold.Allow(&dialog);
    QTimer refresh;
    auto update = [&] {
      TRunProgress progress;
      {
        std::lock_guard<std::mutex> lock(shared.mutex);
        progress = shared.progress;
      }
      dialog.Show(progress, static_cast<double>(clock.elapsed()) / 1000);
    };
    QObject::connect(&refresh, &QTimer::timeout, &dialog, update);
    update();
    refresh.start(250);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.StopButton->setFocus();
    end.Wait();
    hold.Allow(nullptr);
    dialog.hide();
  }
  worker.join();
  return shared.outcome;
}

}  // namespace lexaret
