#include "ui/Hlavni.h"

#include "run/OutputProjection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Error.h"
#include "run/FolderTexts.h"
#include "run/RunFiles.h"
#include "run/SpinValue.h"
#include "ui/ApplicationTitle.h"
#include "ui/ChartsWindow.h"
#include "ui/MeasuresDialog.h"
#include "ui/RunWithProgress.h"
#include "ui/SpinEdit.h"

namespace lexaret {
namespace {

constexpr QSize kClientSize(538, 617);

const char* const kFormatLabels[kFormatCount] = {
    "Standard text (UTF-8)",
    "Arabic text (UTF-8), vocalisation insensitive",
    "Words delimited by new lines (UTF-8)",
    "Words delimited by white spaces (UTF-8)",
    "Words delimited by tabs (UTF-8)",
    "Standard text (UTF-8) + interpunction and numerals, vocalisation sensitive",
};

QStringList RunOpenDialog(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // for the encoding list below
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter("txt (*.txt)");
  dialog.setSizeGripEnabled(true);
  // The encoding the files are read in: UTF-8, the only one Lexaret reads,
  // so the list offers nothing it would then ignore.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* encoding = new QComboBox(&dialog);
    encoding->setObjectName("Encoding");
    encoding->addItem("UTF-8");
    encoding->setToolTip("Lexaret reads UTF-8 text only");
    const int row = grid->rowCount();
    grid->addWidget(new QLabel("Encoding:", &dialog), row, 0);
    grid->addWidget(encoding, row, 1);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

// A label or check box drawn for the font of the design may need a few
// pixels more in the font it gets here: widen it, keeping its left edge (or
// its right edge, for a label that stands right of nothing but its field).
QRect Fit(QWidget* control, QRect bounds, bool keepRight = false) {
  const int wanted = control->sizeHint().width();
  if (wanted <= bounds.width()) return bounds;
  if (keepRight) {
    bounds.setLeft(bounds.right() + 1 - wanted);
    if (bounds.left() < 0) bounds.moveLeft(0);  // eat into the gap rather than the text
  } else {
    bounds.setWidth(wanted);
  }
  return bounds;
}

QString Title() { return ApplicationTitle(QCoreApplication::applicationFilePath()); }

}  // namespace

TMainWindowDialogs StandardDialogs() {
  return TMainWindowDialogs{
      RunOpenDialog,
      [](QWidget* parent, const QString& title, const QString& message, const QString& folder) {
        QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok, parent);
        box.setInformativeText(QString("The result files are in \"%1\".").arg(folder));
        QPushButton* charts = box.addButton("Charts", QMessageBox::ActionRole);
        charts->setToolTip("The result files of this run as charts");
        box.exec();
        return box.clickedButton() == charts;
      },
      [](QWidget* parent, const QString& title, const QString& message) {
        QMessageBox::critical(parent, title, message);
      },
      [](QWidget* parent, const QString& title, const QString& message) {
        QMessageBox::information(parent, title, message);
      },
      [](QWidget* parent, TMeasureChoice& chosen, const TRunSettings& settings) {
        TMeasuresDialog dialog(chosen, parent);
        dialog.ShowProjectionFor(settings);
        if (dialog.exec() != QDialog::Accepted) return false;
        chosen = dialog.Chosen();
        return true;
      },
      [](QWidget* parent, const QString& title, const QString& message) {
        QMessageBox::information(parent, title, message);
      },
      [](QWidget* parent, const QString& title, const QString& message) {
        return QMessageBox::question(parent, title, message + "\n\nProcess all the same?",
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
      },
  };
}

THlavniForm::THlavniForm(QWidget* info, TMainWindowDialogs dialogs)
    : info_(info), dialogs_(std::move(dialogs)), anchors_(kClientSize) {
  setObjectName("HlavniForm");
  setWindowTitle("Lexaret");
  resize(kClientSize);
  UseDesignFont(this);

  using E = TAnchors::TEdge;
  JmenoZpracovavany = new QPlainTextEdit(this);
  JmenoZpracovavany->setObjectName("JmenoZpracovavany");
  JmenoZpracovavany->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on, as in every other control: a TAB in a file name would
  // name no file.
  JmenoZpracovavany->setTabChangesFocus(true);
  JmenoZpracovavany->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  JmenoZpracovavany->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  anchors_.Place(JmenoZpracovavany, QRect(0, 0, kClientSize.width(), 470), E::kLeft | E::kTop | E::kRight);

  InputDruh = new QComboBox(this);
  InputDruh->setObjectName("InputDruh");
  InputDruh->setToolTip("Input files format");
  InputDruh->setEditable(false);
  anchors_.Place(InputDruh, QRect(8, 489, 312, 22), E::kBottom | E::kLeft | E::kRight);

  ChCaseSensitive = new QCheckBox("Case sensitive", this);
  ChCaseSensitive->setObjectName("ChCaseSensitive");
  ChCaseSensitive->setChecked(true);
  anchors_.Place(ChCaseSensitive, Fit(ChCaseSensitive, QRect(339, 491, 97, 17)), E::kBottom | E::kRight);

  Otevri2 = new QPushButton("Open", this);
  Otevri2->setObjectName(QString::fromUtf8("Otevři2"));
  anchors_.Place(Otevri2, QRect(455, 487, 75, 25), E::kBottom | E::kRight);

  VelikostLaguLab = new QLabel("Lag size: ", this);
  VelikostLaguLab->setObjectName("VelikostLaguLab");
  anchors_.Place(VelikostLaguLab, Fit(VelikostLaguLab, QRect(8, 520, 45, 13)), E::kBottom | E::kLeft);

  VelikostLagu = new TSpinEdit(this);
  VelikostLagu->setObjectName("VelikostLagu");
  VelikostLagu->SetValue(100);
  anchors_.Place(VelikostLagu, QRect(59, 517, 80, 22), E::kBottom | E::kLeft);

  Label1 = new QLabel("Output every: ", this);
  Label1->setObjectName("Label1");
  anchors_.Place(Label1, Fit(Label1, QRect(161, 520, 72, 13)), E::kBottom | E::kLeft);

  OutputEveryEdit = new TSpinEdit(this);
  OutputEveryEdit->setObjectName("OutputEveryEdit");
  OutputEveryEdit->SetValue(1);
  anchors_.Place(OutputEveryEdit, QRect(239, 517, 80, 22), E::kBottom | E::kLeft);

  Label2 = new QLabel("tokens", this);
  Label2->setObjectName("Label2");
  anchors_.Place(Label2, Fit(Label2, QRect(325, 520, 32, 13)), E::kBottom | E::kLeft);

  // The output name's label sits 10 pixels to the left of its field.
  OutFileNameLabel = new QLabel("Output file name:", this);
  OutFileNameLabel->setObjectName("OutFileNameLabel");
  OutFileNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  OutFileNameLabel->setContentsMargins(0, 0, 0, 0);
  anchors_.Place(OutFileNameLabel, Fit(OutFileNameLabel, QRect(0, 545, 95, 21), true), E::kBottom | E::kLeft);
  OutFileNameEdit = new QLineEdit("Output", this);
  OutFileNameEdit->setObjectName("OutFileNameEdit");
  anchors_.Place(OutFileNameEdit, QRect(105, 545, 425, 21), E::kBottom | E::kLeft | E::kRight);

  Process = new QPushButton("Process", this);
  Process->setObjectName("Process");
  anchors_.Place(Process, QRect(8, 584, 75, 25), E::kBottom | E::kLeft);
  Charts = new QPushButton("Charts", this);
  Charts->setObjectName("Charts");
  Charts->setToolTip("The result files of the output stem as charts");
  anchors_.Place(Charts, QRect(91, 584, 75, 25), E::kBottom | E::kLeft);
  // In the free space between Charts and Info: nothing else moves.
  measures_ = RememberedMeasures();
  MeasuresButton = new QPushButton(MeasuresCaption(measures_), this);
  MeasuresButton->setObjectName("Measures");
  MeasuresButton->setToolTip("Lexical-diversity measures to compute besides types, hapax legomena and entropy");
  anchors_.Place(MeasuresButton, QRect(174, 584, 110, 25), E::kBottom | E::kLeft);

  // The free space's rest, before Info.
  NewButton = new QPushButton("New", this);
  NewButton->setObjectName("New");
  NewButton->setToolTip("Clear the list and put every setting back as at the first start");
  anchors_.Place(NewButton, QRect(292, 584, 75, 25), E::kBottom | E::kLeft);

  Info = new QPushButton("Info", this);
  Info->setObjectName("Info");
  anchors_.Place(Info, QRect(455, 584, 75, 25), E::kBottom | E::kRight);


  setTabOrder(JmenoZpracovavany, Otevri2);
  setTabOrder(Otevri2, InputDruh);
  setTabOrder(InputDruh, ChCaseSensitive);
  setTabOrder(ChCaseSensitive, Process);
  setTabOrder(Process, Info);
  setTabOrder(Info, VelikostLagu);
  setTabOrder(VelikostLagu, OutFileNameEdit);
  setTabOrder(OutFileNameEdit, OutputEveryEdit);
  setTabOrder(OutputEveryEdit, Charts);
  setTabOrder(Charts, MeasuresButton);
  setTabOrder(MeasuresButton, NewButton);

  // FormCreate: the format list, first item chosen.
  for (const char* label : kFormatLabels) InputDruh->addItem(label);
  InputDruh->setCurrentIndex(0);
  RestoreRunSettings();

  JmenoZpracovavany->viewport()->installEventFilter(this);
  connect(Otevri2, &QPushButton::clicked, this, &THlavniForm::Otevri2Click);
  connect(Info, &QPushButton::clicked, this, &THlavniForm::InfoClick);
  connect(Process, &QPushButton::clicked, this, &THlavniForm::ProcessClick);
  connect(Charts, &QPushButton::clicked, this, &THlavniForm::ChartsClick);
  connect(NewButton, &QPushButton::clicked, this, &THlavniForm::NewClick);
  connect(MeasuresButton, &QPushButton::clicked, this, [this] {
    TMeasureChoice chosen = measures_;
    if (!dialogs_.chooseMeasures || !dialogs_.chooseMeasures(this, chosen, ReadRunSettings())) return;
    measures_ = chosen;
    RememberMeasures(measures_);
    MeasuresButton->setText(MeasuresCaption(measures_));
  });
}

TRunSettings THlavniForm::ReadRunSettings() const {
  TRunSettings settings;
  settings.OutputStem = OutFileNameEdit->text().toStdU16String();
  settings.CaseSensitive = ChCaseSensitive->isChecked();
  settings.Format = static_cast<THow>(InputDruh->currentIndex());
  settings.LagLength = SpinValueAsUnsigned(VelikostLagu->Value());
  settings.OutputEvery = SpinValueAsUnsigned(OutputEveryEdit->Value());
  settings.Measures = measures_.along;
  settings.MeasureOptions = measures_.options;
  // The raw text: toPlainText() would turn a no-break space into a space and
  // U+2028 into a line break, changing the names.
  settings.FileList = SplitEditorFileList(JmenoZpracovavany->document()->toRawText().toStdU16String());
  // A relative output name goes beside the list's first text when that one
  // is named in full (not into whatever folder the program started in).
  const QString stem = QString::fromStdU16String(settings.OutputStem);
  if (!stem.isEmpty() && QDir::isRelativePath(stem) && !settings.FileList.empty()) {
    const QFileInfo first(QString::fromStdU16String(settings.FileList.front()));
    if (first.isAbsolute()) settings.OutputStem = QDir::toNativeSeparators(first.dir().filePath(stem)).toStdU16String();
  }
  return settings;
}

void THlavniForm::Otevri2Click() { AddFiles(dialogs_.openFiles(this)); }

void THlavniForm::AddFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // Relative names, the default output stem among them, now resolve beside
  // the chosen files.
  QDir::setCurrent(QFileInfo(paths.front()).absolutePath());
  AppendFileNames(paths);
}

QStringList DroppedFiles(const QMimeData* data, QStringList* warnings) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo dropped(url.toLocalFile());
    if (!dropped.isDir()) {
      paths << dropped.absoluteFilePath();
      continue;
    }
    // A folder gives its texts by the rule every front end follows.
    try {
      const std::optional<TFolderTexts> folder =
          TextsOfFolder(QDir::toNativeSeparators(dropped.absoluteFilePath()).toStdU16String());
      if (!folder) continue;
      for (const std::u16string& text : folder->texts) paths << QString::fromStdU16String(text);
      if (warnings != nullptr) {
        for (const std::string& warning : folder->warnings) *warnings << QString::fromStdString(warning);
      }
    } catch (const TError& error) {
      if (warnings != nullptr) *warnings << QString::fromStdString(ErrorForDisplay(error));
    }
  }
  return paths;
}

bool THlavniForm::eventFilter(QObject* watched, QEvent* event) {
  // Files dropped on the list are added as Open adds them; any other drop
  // (text) is the editor's.
  if (watched == JmenoZpracovavany->viewport()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (DroppedFiles(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList warnings;
      const QStringList paths = DroppedFiles(drop->mimeData(), &warnings);
      if (paths.isEmpty() && warnings.isEmpty()) return false;
      AddFiles(paths);
      drop->acceptProposedAction();
      if (!warnings.isEmpty() && dialogs_.folderWarnings) dialogs_.folderWarnings(this, Title(), warnings.join("\n"));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void THlavniForm::AppendFileNames(const QStringList& paths) {
  QStringList names;
  // Full paths as the system writes them (backslashes on Windows).
  for (const QString& path : paths) names << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  // A list that ends in a line break already has the empty line where the
  // next name goes: appending a paragraph after it would add an empty entry.
  const QString raw = JmenoZpracovavany->document()->toRawText();
  const bool atLineStart = raw.isEmpty() || raw.endsWith(QChar(0x2029)) || raw.endsWith(u'\n') || raw.endsWith(u'\r');
  QTextCursor cursor(JmenoZpracovavany->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText((atLineStart ? QString() : QString("\n")) + names.join("\n"));
}

void THlavniForm::InfoClick() {
  info_->show();
  info_->raise();
  info_->activateWindow();
}

namespace {

constexpr char kListKey[] = "main/list", kFormatKey[] = "main/format", kCaseKey[] = "main/caseSensitive",
               kLagKey[] = "main/lag", kEveryKey[] = "main/every", kOutputKey[] = "main/output";

}  // namespace

void THlavniForm::RememberRunSettings() const {
  QSettings settings("Lexaret", "Lexaret");
  settings.setValue(kListKey, JmenoZpracovavany->document()->toRawText());
  settings.setValue(kFormatKey, InputDruh->currentIndex());
  settings.setValue(kCaseKey, ChCaseSensitive->isChecked());
  settings.setValue(kLagKey, VelikostLagu->Value());
  settings.setValue(kEveryKey, OutputEveryEdit->Value());
  settings.setValue(kOutputKey, OutFileNameEdit->text());
}

void THlavniForm::RestoreRunSettings() {
  // Each setting only when it is there and valid: the first start, and a
  // setting a later version wrote otherwise, keep the defaults.
  QSettings settings("Lexaret", "Lexaret");
  if (settings.contains(kListKey)) JmenoZpracovavany->setPlainText(settings.value(kListKey).toString());
  bool ok = false;
  const int format = settings.value(kFormatKey).toInt(&ok);
  if (ok && format >= 0 && format < InputDruh->count()) InputDruh->setCurrentIndex(format);
  if (settings.contains(kCaseKey)) ChCaseSensitive->setChecked(settings.value(kCaseKey).toBool());
  const int lag = settings.value(kLagKey).toInt(&ok);
  if (ok) VelikostLagu->SetValue(lag);
  const int every = settings.value(kEveryKey).toInt(&ok);
  if (ok) OutputEveryEdit->SetValue(every);
  if (settings.contains(kOutputKey)) OutFileNameEdit->setText(settings.value(kOutputKey).toString());
}

void THlavniForm::NewClick() {
  QSettings settings("Lexaret", "Lexaret");
  for (const char* key : {kListKey, kFormatKey, kCaseKey, kLagKey, kEveryKey, kOutputKey}) settings.remove(key);
  JmenoZpracovavany->clear();
  InputDruh->setCurrentIndex(0);
  ChCaseSensitive->setChecked(true);
  VelikostLagu->SetValue(100);
  OutputEveryEdit->SetValue(1);
  OutFileNameEdit->setText("Output");
  // The measures and their settings too, as at the first start.
  ForgetMeasures();
  measures_ = TMeasureChoice{};
  MeasuresButton->setText(MeasuresCaption(measures_));
}

void THlavniForm::ProcessClick() {
  RememberRunSettings();
  const TRunSettings settings = ReadRunSettings();
  // Files that would fill the disk, or be larger than anyone would read:
  // asked about first.
  const std::string huge = HugeOutputWarning(ProjectOutput(settings));
  if (!huge.empty() && dialogs_.confirmHugeOutput &&
      !dialogs_.confirmHugeOutput(this, Title(), QString::fromStdString(huge))) {
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  running_ = true;
  const TRunOutcome outcome = RunWithProgress(this, settings, runStop_, showProgressAfterMs_);
  running_ = false;
  QApplication::restoreOverrideCursor();
  if (closeAfterRun_) {
    close();  // asked for during the run, which has now unwound
    return;
  }
  switch (outcome.kind) {
    case TRunOutcome::kDone: {
      const QString folder = QDir::toNativeSeparators(QFileInfo(QString::fromStdU16String(settings.OutputStem)).absolutePath());
      if (dialogs_.done(this, Title(), outcome.message, folder)) ChartsClick();
      break;
    }
    case TRunOutcome::kStopped:
      dialogs_.stopped(this, Title(), outcome.message);
      break;
    case TRunOutcome::kFailed:
      dialogs_.error(this, Title(), outcome.message);
      break;
  }
}

void THlavniForm::ChartsClick() {
  if (charts_ == nullptr) {
    charts_ = new TChartsWindow;
    charts_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(this, &QObject::destroyed, charts_, &QObject::deleteLater);
  }
  auto* charts = static_cast<TChartsWindow*>(charts_);
  charts->Load(OutFileNameEdit->text());
  charts->show();
  charts->raise();
  charts->activateWindow();
}

void THlavniForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  anchors_.Apply(size());
}

void THlavniForm::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run stops first and leaves its files as a stop leaves them.
    runStop_ = true;
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  RememberRunSettings();
  QWidget::closeEvent(event);
  QCoreApplication::quit();  // the Info window goes with the main window
}

}  // namespace lexaret
