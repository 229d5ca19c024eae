// The processing run from the main window: on a worker thread, while the
// window keeps drawing. The run holds the windows from start to end: no
// window takes user input but the progress dialog that a run longer than
// half a second shows (pass, file, share done, bytes, tokens, time gone and
// left, the series and measures files' size when they grow large), with
// Stop, which Esc presses too. The dialog is not modal, so that closing the
// main window (which stops the run) reaches it however the close comes.
#pragma once

#include <QDialog>
#include <QProgressBar>
#include <QString>

#include "run/ProcessingRun.h"

class QLabel;
class QPushButton;

namespace lexaret {

struct TRunOutcome {
  enum { kDone, kStopped, kFailed } kind = kDone;
  QString message;  // the error as shown, for kFailed
};

class TRunProgressDialog : public QDialog {
  Q_OBJECT

 public:
  TRunProgressDialog(QWidget* parent, const TRunSettings& settings, TStopFlag& stop);
  // Shows where the run is after `seconds`.
  void Show(const TRunProgress& progress, double seconds);

  QLabel* PassLabel;
  QLabel* FileLabel;
  QLabel* AmountLabel;
  QLabel* TimeLabel;
  QLabel* SeriesLabel;  // shown when the series file grows to gigabytes
  // The share of both passes' bytes read, in thousandths; busy (no share)
  // while the sizes are unknown and while the final files are written.
  QProgressBar* Bar;
  QPushButton* StopButton;

 public slots:
  // Esc and closing the dialog stop the run; the dialog stays until it ends.
  void reject() override;

 private:
  const TRunSettings& settings_;
  TStopFlag& stop_;
};

// Performs the run as described above and tells how it ended.
// `showAfterMs` is how long a run goes before the dialog shows. Setting
// `stop` from this thread (the main window being closed) stops the run as
// Stop does; the call returns once the run has unwound, and this thread
// waits for that without spinning, even when the application is quitting.
TRunOutcome RunWithProgress(QWidget* parent, const TRunSettings& settings, TStopFlag& stop, int showAfterMs = 500);

}  // namespace lexaret
