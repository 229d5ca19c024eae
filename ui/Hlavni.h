// THlavniForm, the main window: the file list, the input format, case
// sensitivity, lag, output every and output stem, with Open, Process and
// Info. Process reads the controls into the run's settings and has the
// processing run performed on a worker thread while the window shows how
// far it is (RunWithProgress.h); the window computes nothing itself.
#pragma once

#include <QWidget>
#include <functional>

#include "run/ProcessingRun.h"
#include "ui/Anchors.h"
#include "ui/MeasuresDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace lexaret {

class TSpinEdit;

// The dialogs the window opens, replaceable so that tests need no person.
struct TMainWindowDialogs {
  // The chosen files' full paths in the dialog's order; empty when cancelled.
  std::function<QStringList(QWidget* parent)> openFiles;
  // "Done!" with any warnings in `message`, and where the result files are;
  // true when the user asks to see them as charts.
  std::function<bool(QWidget* parent, const QString& title, const QString& message, const QString& folder)> done;
  std::function<void(QWidget* parent, const QString& title, const QString& message)> error;
  // The user stopped the run: an information, not an error; `message` tells
  // what was kept.
  std::function<void(QWidget* parent, const QString& title, const QString& message)> stopped;
  // The measures the user chooses, starting from `chosen`; false when
  // cancelled.
  std::function<bool(QWidget* parent, TMeasureChoice& chosen, const TRunSettings& settings)> chooseMeasures;
  // What the folders dropped on the list left out, or that one gave no
  // text, a line each.
  std::function<void(QWidget* parent, const QString& title, const QString& message)> folderWarnings;
  // A run whose files would be huge (run/OutputProjection.h): `message`
  // says how large; true to go on.
  std::function<bool(QWidget* parent, const QString& title, const QString& message)> confirmHugeOutput;
};
TMainWindowDialogs StandardDialogs();

// The files a drop brings: each dropped file, and for each dropped folder
// its texts (run/FolderTexts.h: its .txt files in name order, not hidden
// ones, not the result files of earlier runs, not those of folders within),
// what a folder left out added to `warnings`. Empty when the drop holds no
// local file.
QStringList DroppedFiles(const QMimeData* data, QStringList* warnings = nullptr);

class THlavniForm : public QWidget {
  Q_OBJECT

 public:
  // `info` is the Info window that the Info button shows; not owned.
  THlavniForm(QWidget* info, TMainWindowDialogs dialogs = StandardDialogs());

  // The run's settings as the controls hold them now.
  TRunSettings ReadRunSettings() const;
  // Adds the full paths of `paths` to the file list, one per line, right
  // after what is there (Open's way of adding files).
  void AppendFileNames(const QStringList& paths);
  // What Open and a drop of files do: the current directory becomes the
  // first file's folder, then the paths are appended.
  void AddFiles(const QStringList& paths);
  // How long a run goes before its progress dialog shows (tests shorten it).
  void SetShowProgressAfter(int milliseconds) { showProgressAfterMs_ = milliseconds; }

  QPlainTextEdit* JmenoZpracovavany;
  QPushButton* Otevri2;
  QComboBox* InputDruh;
  QCheckBox* ChCaseSensitive;
  QPushButton* Process;
  QPushButton* Info;
  QPushButton* Charts;
  QPushButton* MeasuresButton;
  // Back to the first start's settings: an empty list, the first format,
  // case sensitive, lag 100, every token, "Output"; nothing remembered.
  QPushButton* NewButton;
  QLabel* VelikostLaguLab;
  TSpinEdit* VelikostLagu;
  QLabel* OutFileNameLabel;
  QLineEdit* OutFileNameEdit;
  QLabel* Label1;
  TSpinEdit* OutputEveryEdit;
  QLabel* Label2;

 public slots:
  void Otevri2Click();
  void InfoClick();
  void ProcessClick();
  // Opens the Charts window on the result files of the output stem.
  void ChartsClick();
  void NewClick();
  // The list, format, case, lag, output every and output name, kept for
  // the next start (when a run begins and when the window closes), and
  // put back at the start.
  void RememberRunSettings() const;
  void RestoreRunSettings();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* info_;
  TMainWindowDialogs dialogs_;
  TMeasureChoice measures_;  // as chosen last, kept between starts
  TAnchors anchors_;
  int showProgressAfterMs_ = 500;
  // The run in progress, if any: closing the window stops it, and the
  // window closes once it has unwound.
  bool running_ = false;
  bool closeAfterRun_ = false;
  TStopFlag runStop_{false};
  QWidget* charts_ = nullptr;  // made on first use
};

}  // namespace lexaret
