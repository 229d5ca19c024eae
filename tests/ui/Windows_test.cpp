// The windows under the offscreen platform: what they add to the run.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <optional>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QImage>
#include <QProcess>
#include <QTableWidget>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <set>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "TestSupport.h"
#include "run/ProcessingRun.h"
#include "ui/ApplicationTitle.h"
#include "ui/Hlavni.h"
#include "stats/MeasureNames.h"
#include "ui/ChartsWindow.h"
#include "ui/MeasuresDialog.h"
#include "ui/GuideWindow.h"
#include "ui/Info.h"
#include "ui/RunWithProgress.h"
#include "ui/SpinEdit.h"

using namespace lexaret;

namespace {

constexpr char kSeriesHeaderText[] = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

// A full path as the window shows it: the system's own separators.
QString Native(const std::filesystem::path& path) { return QString::fromStdString(test::Shown(path)); }

// `count` words "w0", "w1", ...: word j is w((j * step) % kinds).
std::string Words(int count, int step, int kinds) {
  std::string text;
  for (int j = 0; j < count; ++j) text += "w" + std::to_string((j * step) % kinds) + " ";
  return text;
}

// The result set "books" of `count` texts, `text(k)` in the file `name(k)`
// each, at lag 5 in the spaces format; the settings that made it.
TRunSettings MakeBooks(const test::TTempDir& dir, int count, const std::function<std::string(int)>& text,
                       const std::function<std::string(int)>& name) {
  TRunSettings settings;
  settings.Format = THow::JWhiteSpaces;
  settings.LagLength = 5;
  for (int k = 0; k < count; ++k) {
    test::WriteBytes(dir / name(k), text(k));
    settings.FileList.push_back((dir / name(k)).u16string());
  }
  settings.OutputStem = (dir / "books").u16string();
  RunProcessing(settings);
  return settings;
}

// The share of pixels of two pictures of one size whose grey differs by
// more than `tolerance` (of 255): how far two renderings are apart.
double ShareOfPixelsApart(const QImage& a, const QImage& b, int tolerance) {
  std::size_t apart = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) apart += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > tolerance;
  }
  return static_cast<double>(apart) / (static_cast<double>(a.width()) * a.height());
}

}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT

 private:
  // What the replaced dialogs saw.
  QStringList nextChoice_;
  int doneShown_ = 0;
  QString doneMessage_, doneFolder_, stoppedMessage_;
  QStringList folderWarnings_;
  bool openChartsFromDone_ = false;
  QString errorTitle_, errorMessage_;
  int errorShown_ = 0;
  int stoppedShown_ = 0;
  // What the measures dialog answers: nothing (cancelled) or a choice.
  std::optional<TMeasureChoice> nextMeasures_;
  QStringList hugeAsked_;  // what the question before a huge run said
  bool goOnWhenHuge_ = false;
  std::unique_ptr<test::TTempDir> settingsDir_;

  TMainWindowDialogs Dialogs() {
    return TMainWindowDialogs{
        [this](QWidget*) { return nextChoice_; },
        [this](QWidget*, const QString&, const QString& message, const QString& folder) {
          ++doneShown_;
          doneMessage_ = message;
          doneFolder_ = folder;
          return openChartsFromDone_;
        },
        [this](QWidget*, const QString& title, const QString& message) {
          ++errorShown_;
          errorTitle_ = title;
          errorMessage_ = message;
        },
        [this](QWidget*, const QString&, const QString& message) {
          ++stoppedShown_;
          stoppedMessage_ = message;
        },
        [this](QWidget*, TMeasureChoice& chosen, const TRunSettings&) {
          if (!nextMeasures_) return false;
          chosen = *nextMeasures_;
          return true;
        },
        [this](QWidget*, const QString&, const QString& message) { folderWarnings_ << message; },
        [this](QWidget*, const QString&, const QString& message) {
          hugeAsked_ << message;
          return goOnWhenHuge_;
        },
    };
  }

  // The progress dialog of the run in progress, when it is shown.
  static TRunProgressDialog* ShownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "RunProgress" && widget->isVisible()) return static_cast<TRunProgressDialog*>(widget);
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    // The recent result sets go to a folder of the tests' own.
    settingsDir_ = std::make_unique<test::TTempDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settingsDir_->Path().string()));
  }

  void init() {
    // Each test's main window starts as at the first start.
    QSettings("Lexaret", "Lexaret").remove("main");
    nextChoice_.clear();
    doneShown_ = errorShown_ = stoppedShown_ = 0;
    doneMessage_.clear();
    doneFolder_.clear();
    stoppedMessage_.clear();
    openChartsFromDone_ = false;
    errorTitle_.clear();
    errorMessage_.clear();
  }

  void defaultsAtStart() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    QCOMPARE(form.windowTitle(), QString("Lexaret"));
    QCOMPARE(form.size(), QSize(538, 617));
    QCOMPARE(form.InputDruh->count(), 6);
    QCOMPARE(form.InputDruh->itemText(0), QString("Standard text (UTF-8)"));
    QCOMPARE(form.InputDruh->itemText(5),
             QString("Standard text (UTF-8) + interpunction and numerals, vocalisation sensitive"));
    QCOMPARE(form.InputDruh->currentIndex(), 0);
    QCOMPARE(form.InputDruh->toolTip(), QString("Input files format"));
    QVERIFY(!form.InputDruh->isEditable());
    QVERIFY(form.ChCaseSensitive->isChecked());
    QCOMPARE(form.VelikostLagu->text(), QString("100"));
    QCOMPARE(form.OutputEveryEdit->text(), QString("1"));
    QCOMPARE(form.OutFileNameEdit->text(), QString("Output"));
    QVERIFY(form.JmenoZpracovavany->toPlainText().isEmpty());
    QCOMPARE(form.JmenoZpracovavany->lineWrapMode(), QPlainTextEdit::NoWrap);
    for (const char* name : {"JmenoZpracovavany", "InputDruh", "ChCaseSensitive", "Process", "Info", "VelikostLaguLab",
                             "VelikostLagu", "OutFileNameEdit", "Label1", "OutputEveryEdit", "Label2"}) {
      QVERIFY2(form.findChild<QWidget*>(name) != nullptr, name);
    }
    QVERIFY(form.findChild<QPushButton*>(QString::fromUtf8("Otevři2")) != nullptr);
    QCOMPARE(form.VelikostLaguLab->text(), QString("Lag size: "));
    QCOMPARE(form.Label1->text(), QString("Output every: "));
    QCOMPARE(form.Label2->text(), QString("tokens"));

    TRunSettings settings = form.ReadRunSettings();
    QCOMPARE(settings.LagLength, 100u);
    QCOMPARE(settings.OutputEvery, 1u);
    QVERIFY(settings.CaseSensitive);
    QVERIFY(settings.Format == THow::JStandard);
    QVERIFY(settings.OutputStem == u"Output");
    QVERIFY(settings.FileList.empty());
  }

  void layoutFollowsTheEdges() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    QCOMPARE(form.InputDruh->geometry(), QRect(8, 489, 312, 22));
    QCOMPARE(form.Info->geometry(), QRect(455, 584, 75, 25));
    form.resize(638, 717);
    QCOMPARE(form.JmenoZpracovavany->geometry(), QRect(0, 0, 638, 470));   // keeps its height
    QCOMPARE(form.InputDruh->geometry(), QRect(8, 589, 412, 22));          // stretches
    QCOMPARE(form.OutFileNameEdit->geometry(), QRect(105, 645, 525, 21));  // stretches
    QCOMPARE(form.Otevri2->geometry(), QRect(555, 587, 75, 25));           // bottom, right
    QCOMPARE(form.Process->geometry(), QRect(8, 684, 75, 25));             // bottom, left
    QCOMPARE(form.VelikostLagu->geometry(), QRect(59, 617, 80, 22));
  }

  // The Measures button sits in the free space of the bottom row, touching
  // no other control; its choice reaches the run, is counted on the
  // button and is there again at the next start; cancelling changes
  // nothing. The measures of each text and the settings go the same way.
  void measuresChoiceReachesTheRunAndIsKept() {
    QSettings("Lexaret", "Lexaret").remove("run");
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "a b a c");
    TfrmInfo info;
    auto form = std::make_unique<THlavniForm>(&info, Dialogs());
    form->show();
    QCOMPARE(form->size(), QSize(538, 617));
    QCOMPARE(form->MeasuresButton->text(), QString::fromUtf8("Measures\u2026"));
    for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != form->MeasuresButton && other->isVisible()) {
        QVERIFY2(!other->geometry().intersects(form->MeasuresButton->geometry()), qPrintable(other->objectName()));
      }
    }
    QVERIFY(QRect(QPoint(0, 0), form->size()).contains(form->MeasuresButton->geometry()));
    nextMeasures_.reset();
    QTest::mouseClick(form->MeasuresButton, Qt::LeftButton);
    QCOMPARE(form->ReadRunSettings().Measures, TMeasureSet{});
    QCOMPARE(form->ReadRunSettings().MeasureOptions.order, TOrderSet{});
    const TMeasureSet chosen = TMeasureSet::Of(TMeasure::kYule) | TMeasureSet::Of(TMeasure::kTtr);
    TMeasureChoice choice;
    choice.along = chosen;
    choice.options.order = TOrderSet::Of(TOrderMeasure::kMtld);
    choice.options.mtldOptions = {66, 100, true, 3, true};
    choice.options.segment = 2;
    choice.options.hddSample = 35;
    nextMeasures_ = choice;
    QTest::mouseClick(form->MeasuresButton, Qt::LeftButton);
    QCOMPARE(form->MeasuresButton->text(), QString::fromUtf8("Measures\u2026 (3)"));
    QCOMPARE(form->ReadRunSettings().Measures, chosen);
    const auto sameOptions = [](const TMeasureOptions& a, const TMeasureOptions& b) {
      return a.order == b.order && a.mtldOptions.thresholdNumerator == b.mtldOptions.thresholdNumerator &&
             a.mtldOptions.thresholdDenominator == b.mtldOptions.thresholdDenominator &&
             a.mtldOptions.strict == b.mtldOptions.strict && a.mtldOptions.minimumFactor == b.mtldOptions.minimumFactor &&
             a.mtldOptions.tokensOverFactors == b.mtldOptions.tokensOverFactors && a.segment == b.segment &&
             a.hddSample == b.hddSample;
    };
    QVERIFY(sameOptions(form->ReadRunSettings().MeasureOptions, choice.options));

    form->OutFileNameEdit->setText(Native(dir / "Res"));
    form->JmenoZpracovavany->setPlainText(Native(dir / "in.txt"));
    form->VelikostLagu->SetValue(2);
    QTest::mouseClick(form->Process, Qt::LeftButton);
    QCOMPARE(doneShown_, 1);
    const std::string header = "Number of Tokens\tType-Token Ratio\tYule's K\r\n";
    QCOMPARE(test::ReadBytes(dir / "Res-Measures.txt").substr(0, header.size()), header);
    QVERIFY(std::filesystem::exists(dir / "Res-MeasureMeans.txt"));
    const std::string perText = "File Name\tNumber Of Tokens\tType-Token Ratio\tYule's K\tMTLD\r\n";
    QCOMPARE(test::ReadBytes(dir / "Res-PerText.txt").substr(3, perText.size()), perText);

    form = std::make_unique<THlavniForm>(&info, Dialogs());  // the next start
    QCOMPARE(form->ReadRunSettings().Measures, chosen);
    QVERIFY(sameOptions(form->ReadRunSettings().MeasureOptions, choice.options));
    QCOMPARE(form->MeasuresButton->text(), QString::fromUtf8("Measures\u2026 (3)"));
  }

  // The list, format, case, lag, output every, output name and measures:
  // the first start's defaults, then those of the last run at the next
  // start; New puts the defaults back and forgets the rest, measures
  // included; New touches nothing of the original controls' places.
  void mainWindowRemembersItsSettings() {
    ForgetMeasures();  // what the tests before chose
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "a b a c");
    TfrmInfo info;
    auto form = std::make_unique<THlavniForm>(&info, Dialogs());
    const auto expectDefaults = [](THlavniForm& f) {
      QCOMPARE(f.JmenoZpracovavany->toPlainText(), QString());
      QCOMPARE(f.InputDruh->currentIndex(), 0);
      QVERIFY(f.ChCaseSensitive->isChecked());
      QCOMPARE(f.VelikostLagu->Value(), 100);
      QCOMPARE(f.OutputEveryEdit->Value(), 1);
      QCOMPARE(f.OutFileNameEdit->text(), QString("Output"));
      QVERIFY(f.ReadRunSettings().Measures.Empty() && f.ReadRunSettings().MeasureOptions.order.Empty());
      QCOMPARE(f.ReadRunSettings().MeasureOptions.mtldOptions.thresholdNumerator, std::uint64_t{72});
    };
    expectDefaults(*form);
    TMeasureChoice measures;
    measures.along = TMeasureSet::Of(TMeasure::kTtr);
    measures.options.order = TOrderSet::Of(TOrderMeasure::kMtld);
    measures.options.mtldOptions.thresholdNumerator = 66;
    nextMeasures_ = measures;
    QTest::mouseClick(form->MeasuresButton, Qt::LeftButton);
    nextMeasures_.reset();
    form->JmenoZpracovavany->setPlainText(Native(dir / "in.txt") + "\n" + Native(dir / "missing.txt"));
    form->InputDruh->setCurrentIndex(3);
    form->ChCaseSensitive->setChecked(false);
    form->VelikostLagu->SetValue(2);
    form->OutputEveryEdit->SetValue(3);
    form->OutFileNameEdit->setText(Native(dir / "Res"));
    QTest::mouseClick(form->Process, Qt::LeftButton);
    QCOMPARE(doneShown_, 1);

    form = std::make_unique<THlavniForm>(&info, Dialogs());  // the next start
    QCOMPARE(form->JmenoZpracovavany->toPlainText(), Native(dir / "in.txt") + "\n" + Native(dir / "missing.txt"));
    QCOMPARE(form->InputDruh->currentIndex(), 3);
    QVERIFY(!form->ChCaseSensitive->isChecked());
    QCOMPARE(form->VelikostLagu->Value(), 2);
    QCOMPARE(form->OutputEveryEdit->Value(), 3);
    QCOMPARE(form->OutFileNameEdit->text(), Native(dir / "Res"));
    QCOMPARE(form->ReadRunSettings().Measures, measures.along);
    QCOMPARE(form->ReadRunSettings().MeasureOptions.mtldOptions.thresholdNumerator, std::uint64_t{66});
    // A relative output name: beside the list's first text.
    form->OutFileNameEdit->setText("Rel");
    QCOMPARE(QString::fromStdU16String(form->ReadRunSettings().OutputStem), Native(dir / "Rel"));
    form->OutFileNameEdit->setText(Native(dir / "Res"));

    form->show();
    for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != form->NewButton && other->isVisible()) {
        QVERIFY2(!other->geometry().intersects(form->NewButton->geometry()), qPrintable(other->objectName()));
      }
    }
    QTest::mouseClick(form->NewButton, Qt::LeftButton);
    expectDefaults(*form);
    form = std::make_unique<THlavniForm>(&info, Dialogs());
    expectDefaults(*form);
  }

  // The dialog: a box for each measure, grouped, its formula as tooltip;
  // All and None.
  void measuresDialogChecksAndClears() {
    TMeasureChoice chosen;
    chosen.along = TMeasureSet::Of(TMeasure::kHdd);
    chosen.options.order = TOrderSet::Of(TOrderMeasure::kVocd);
    chosen.options.mtldOptions = {705, 1000, false, 0, false};
    TMeasuresDialog dialog(chosen, nullptr);
    QCOMPARE(static_cast<int>(dialog.Boxes.size()), kMeasureCount);
    QCOMPARE(static_cast<int>(dialog.OrderBoxes.size()), kOrderMeasureCount);
    QCOMPARE(dialog.Chosen().along, chosen.along);
    QCOMPARE(dialog.Chosen().options.order, chosen.options.order);
    QCOMPARE(dialog.Threshold->text(), QString("0.705"));
    QCOMPARE(dialog.HddSample->value(), 42);
    QVERIFY(dialog.Boxes[static_cast<int>(TMeasure::kYule)]->toolTip().startsWith(QString::fromUtf8("10\u2074 (S2")));
    QVERIFY(dialog.Boxes[static_cast<int>(TMeasure::kMichea)]->toolTip().endsWith("N/A when V2 = 0"));
    QTest::mouseClick(dialog.AllButton, Qt::LeftButton);
    QCOMPARE(dialog.Chosen().along, kAllMeasures);
    QCOMPARE(dialog.Chosen().options.order, TOrderSet::First(kOrderMeasureCount));
    QTest::mouseClick(dialog.NoneButton, Qt::LeftButton);
    QCOMPARE(dialog.Chosen().along, TMeasureSet{});
    QCOMPARE(dialog.Chosen().options.order, TOrderSet{});
    // A threshold that is no decimal fraction in (0, 1) keeps the dialog
    // open, says why, and leaves the last good one.
    for (const char* bad : {"1.2", "0,72", "", "0.0"}) {
      dialog.Threshold->setText(bad);
      QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
      QVERIFY2(dialog.result() != QDialog::Accepted, bad);
      QVERIFY(dialog.Problem->isVisibleTo(&dialog));
      QCOMPARE(dialog.Chosen().options.mtldOptions.thresholdNumerator, std::uint64_t{705});
    }
    dialog.Threshold->setText("0.66");
    // So does a vocd-D seed that is no whole number of 64 bits.
    QCOMPARE(dialog.VocdSeed->text(), QString("20001"));
    for (const char* bad : {"-1", "18446744073709551616", "1e5", ""}) {
      dialog.VocdSeed->setText(bad);
      QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
      QVERIFY2(dialog.result() != QDialog::Accepted, bad);
      QVERIFY(dialog.Problem->text().contains("vocd-D seed"));
      QCOMPARE(dialog.Chosen().options.vocdSeed, kVocdSeed);
    }
    dialog.VocdSeed->setText("18446744073709551615");
    dialog.MaCombine->setCurrentIndex(1);
    dialog.MaWrap->setCurrentIndex(1);
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(dialog.Chosen().options.mtldOptions.thresholdNumerator, std::uint64_t{66});
    QCOMPARE(dialog.Chosen().options.mtldOptions.thresholdDenominator, std::uint64_t{100});
    QCOMPARE(dialog.Chosen().options.vocdSeed, std::uint64_t{18446744073709551615u});
    QVERIFY(dialog.Chosen().options.mtldOptions.maByDirection);
    QVERIFY(dialog.Chosen().options.mtldOptions.maWrapDoubled);
    // Kept for the next start, and shown by the next dialog.
    RememberMeasures(dialog.Chosen());
    const TMeasureChoice again = RememberedMeasures();
    QCOMPARE(again.options.vocdSeed, std::uint64_t{18446744073709551615u});
    QVERIFY(again.options.mtldOptions.maByDirection);
    QVERIFY(again.options.mtldOptions.maWrapDoubled);
    TMeasuresDialog next(again, nullptr);
    QCOMPARE(next.MaCombine->currentIndex(), 1);
    QCOMPARE(next.MaWrap->currentIndex(), 1);
    QCOMPARE(next.VocdSeed->text(), QString("18446744073709551615"));
    QSettings("Lexaret", "Lexaret").remove("run");
  }

  void tabOrder() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    QList<QWidget*> expected = {form.JmenoZpracovavany, form.Otevri2,    form.InputDruh,
                                form.ChCaseSensitive,   form.Process,    form.Info,
                                form.VelikostLagu,      form.OutFileNameEdit, form.OutputEveryEdit};
    for (int k = 0; k + 1 < expected.size(); ++k) {
      QWidget* next = expected[k]->nextInFocusChain();
      while (next != nullptr && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
      // A spin edit's inner line edit follows it in the chain.
      while (next != nullptr && next->parentWidget() != &form) next = next->nextInFocusChain();
      QCOMPARE(next, expected[k + 1]);
    }
  }

  void spinEditParsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("lag");
    QTest::newRow("letters") << "abc" << 0u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("decimal separator") << "2.5" << 0u;
    QTest::newRow("leading blanks") << "  7" << 7u;
    QTest::newRow("trailing blank") << "7 " << 0u;
    QTest::newRow("minus one") << "-1" << 4294967295u;
    QTest::newRow("dollar") << "$10" << 16u;
    QTest::newRow("0x") << "0x1F" << 31u;
    QTest::newRow("out of range") << "2147483648" << 0u;
  }
  void spinEditParsing() {
    QFETCH(QString, text);
    QFETCH(uint, lag);
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.VelikostLagu->SetText(text);
    QCOMPARE(form.ReadRunSettings().LagLength, lag);
  }

  void spinEditStepsAndKeys() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    TSpinEdit* lag = form.VelikostLagu;
    lag->SetValue(0);
    lag->setFocus();
    QTest::keyClick(lag, Qt::Key_Down);
    QCOMPARE(lag->text(), QString("-1"));
    lag->stepBy(2);
    QCOMPARE(lag->text(), QString("1"));
    lag->SetText("");
    QTest::keyClicks(lag, "1a2");  // the letter is refused
    QCOMPARE(lag->text(), QString("12"));
    QTest::keyClick(lag, Qt::Key_Up);
    QCOMPARE(lag->text(), QString("13"));
    lag->SetText("x");  // pasted text is kept as it is
    QCOMPARE(lag->text(), QString("x"));
    QCOMPARE(lag->Value(), 0);
  }

  // Stepping stops at the ends of the 32-bit range instead of passing into
  // a text that reads 0; the mouse wheel does not step.
  void spinEditStopsAtItsEndsAndIgnoresTheWheel() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    TSpinEdit* lag = form.VelikostLagu;
    lag->setFocus();
    lag->SetValue(2147483646);
    QTest::keyClick(lag, Qt::Key_Up);
    QTest::keyClick(lag, Qt::Key_Up);
    QCOMPARE(lag->text(), QString("2147483647"));
    lag->stepBy(5);
    QCOMPARE(lag->Value(), 2147483647);
    lag->SetValue(-2147483647);
    QTest::keyClick(lag, Qt::Key_Down);
    QTest::keyClick(lag, Qt::Key_Down);
    QCOMPARE(lag->text(), QString("-2147483648"));
    QCOMPARE(form.ReadRunSettings().LagLength, 2147483648u);

    lag->SetValue(10);
    const QPoint centre = lag->rect().center();
    QWheelEvent wheel(centre, lag->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(lag, &wheel);
    QCOMPARE(lag->text(), QString("10"));
  }

  void openAppendsFullPathsAndMovesTheCurrentDirectory() {
    test::TTempDir dir;
    test::WriteBytes(dir / "a.txt", "x");
    test::WriteBytes(dir / "b.txt", "y");
    const QString a = Native(dir / "a.txt");
    const QString b = Native(dir / "b.txt");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    nextChoice_ = {a, b};
    form.Otevri2Click();
    form.Otevri2Click();
    QCOMPARE(form.JmenoZpracovavany->toPlainText(), a + "\n" + b + "\n" + a + "\n" + b);
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), Native(dir.Path()));
    nextChoice_.clear();  // cancelled: nothing changes
    form.Otevri2Click();
    QCOMPARE(form.JmenoZpracovavany->toPlainText().count('\n'), 3);
    QDir::setCurrent("/");
  }

  void processWritesTheFilesWithTheWindowsSettings() {
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "A a b");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    nextChoice_ = {Native(dir / "in.txt")};
    form.Otevri2Click();  // the current directory is now the input's folder
    form.InputDruh->setCurrentIndex(3);
    form.ChCaseSensitive->setChecked(false);
    form.VelikostLagu->SetValue(2);
    form.OutputEveryEdit->SetValue(1);
    form.OutFileNameEdit->setText("Res");
    form.JmenoZpracovavany->appendPlainText("in");  // resolved with ".txt", relative
    QTest::mouseClick(form.Process, Qt::LeftButton);
    QCOMPARE(doneShown_, 1);
    QCOMPARE(errorShown_, 0);
    const std::string averages = test::ReadBytes(dir / "ResAverage.txt");
    QVERIFY(averages.find(test::Shown(dir / "in.txt") + "\t3\t1.5\t1\t0.5\r\n") != std::string::npos);
    QVERIFY(averages.find("\r\nin\t3\t1.5\t1\t0.5\r\n") != std::string::npos);
    QVERIFY(std::filesystem::exists(dir / "Res-Series.txt"));
    QVERIFY(std::filesystem::exists(dir / "ResDistribution.txt"));
    QDir::setCurrent("/");
  }

  // A long run shows its progress in a dialog while the window takes no
  // input; Stop (here Esc, pressed in the main window) ends it as a failed
  // run: the series keeps its lines, no distribution or averages file, "The
  // run was stopped." instead of "Done!" or an error; then the window takes
  // input again.
  void longRunShowsProgressAndStops() {
    test::TTempDir dir;
    std::string text;
    for (int k = 0; k < 3000000; ++k) text += "w" + std::to_string(k % 7000) + " ";
    test::WriteBytes(dir / "long.txt", text);
    test::WriteBytes(dir / "OutAverage.txt", "earlier");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    form.SetShowProgressAfter(100);
    form.InputDruh->setCurrentIndex(3);
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.JmenoZpracovavany->setPlainText(Native(dir / "long.txt") + "\n" + Native(dir / "long.txt"));
    QString pass, file, amount;
    int bar = -1, barMaximum = -1;
    bool heldTheWindow = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      TRunProgressDialog* dialog = ShownProgress();
      if (dialog == nullptr || dialog->AmountLabel->text().isEmpty() || !dialog->StopButton->isEnabled()) return;
      if (dialog->FileLabel->text().startsWith("Checking")) return;  // still checking the first file
      pass = dialog->PassLabel->text();
      file = dialog->FileLabel->text();
      amount = dialog->AmountLabel->text();
      bar = dialog->Bar->value();
      barMaximum = dialog->Bar->maximum();
      // The main window takes no input meanwhile: typed keys go nowhere.
      const QString stem = form.OutFileNameEdit->text();
      QTest::keyClicks(form.OutFileNameEdit, "typed");
      heldTheWindow = form.OutFileNameEdit->text() == stem;
      // Esc where the focus was (the main window's list), as with a modal
      // dialog, stops the run.
      QTest::keyClick(form.JmenoZpracovavany, Qt::Key_Escape);
    });
    watch.start(20);
    form.ProcessClick();
    watch.stop();
    QCOMPARE(pass, QString("Pass 1 of 2"));
    QCOMPARE(file, QString("File 1 of 2: long.txt"));
    QVERIFY2(amount.endsWith(" tokens"), qPrintable(amount));
    // The bar shows the share the text says: "12.3 % done" as 123 of 1000.
    QCOMPARE(barMaximum, 1000);
    const double percent = QLocale().toDouble(amount.section(" % done", 0, 0));
    QVERIFY2(std::abs(bar - percent * 10) <= 1, qPrintable(amount + " against " + QString::number(bar)));
    QVERIFY(heldTheWindow);
    QCOMPARE(stoppedShown_, 1);
    QCOMPARE(doneShown_, 0);
    QCOMPARE(errorShown_, 0);
    QCOMPARE(test::ReadBytes(dir / "OutAverage.txt"), std::string("earlier"));
    QVERIFY(!std::filesystem::exists(dir / "OutDistribution.txt"));
    const std::string series = test::ReadBytes(dir / "Out-Series.txt");
    QVERIFY(series.size() >= 2 && series.substr(series.size() - 2) == "\r\n");
    QVERIFY(ShownProgress() == nullptr);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The next run is whole again.
    form.JmenoZpracovavany->setPlainText("");
    form.ProcessClick();
    QCOMPARE(doneShown_, 1);
  }

  // A run whose files would be huge is asked about first, with their
  // projected size: No runs nothing; the Measures dialog shows the same
  // projection for the measures ticked.
  void aHugeRunIsAskedAboutFirst() {
    test::TTempDir dir;
    // Two gigabytes of text, as a file of no blocks: about 333 million
    // tokens, so some 30 GB of series at every 1.
    test::WriteBytes(dir / "huge.txt", "");
    std::filesystem::resize_file(dir / "huge.txt", 2000000000);
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.JmenoZpracovavany->setPlainText(Native(dir / "huge.txt"));
    form.OutFileNameEdit->setText(Native(dir / "Res"));
    hugeAsked_.clear();
    goOnWhenHuge_ = false;
    form.ProcessClick();
    QCOMPARE(hugeAsked_.size(), 1);
    QVERIFY2(hugeAsked_[0].startsWith("The series file will take about "), qPrintable(hugeAsked_[0]));
    QVERIFY(!std::filesystem::exists(dir / "Res-Series.txt"));
    QCOMPARE(doneShown_ + errorShown_ + stoppedShown_, 0);
    // A small output every: no question.
    form.OutputEveryEdit->SetValue(1000000000);
    TMeasuresDialog dialog(TMeasureChoice{}, nullptr);
    dialog.ShowProjectionFor(form.ReadRunSettings());
    QVERIFY2(dialog.Projection->text().startsWith("For the texts listed, at output every 1000000000: the series file about"),
             qPrintable(dialog.Projection->text()));
    form.OutputEveryEdit->SetValue(1);
    dialog.ShowProjectionFor(form.ReadRunSettings());
    dialog.Boxes[0]->setChecked(true);
    QVERIFY2(dialog.Projection->text().contains(", the measures file about") &&
                 dialog.Projection->text().contains("will take about"),
             qPrintable(dialog.Projection->text()));
  }

  // What the dialog says at each stage of a run.
  void progressDialogSaysWhatTheRunDoes() {
    TRunSettings settings;
    settings.FileList = {u"/texts/a.txt", u"/texts/b.txt"};
    TStopFlag stop{false};
    TRunProgressDialog dialog(nullptr, settings, stop);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
      int pass;
      std::size_t entry, entriesDone;
      bool checking, writing;
      const char* file;
    } stages[] = {
        {1, 1, 1, true, false, "Checking file 2 of 2: b.txt"},
        {1, 1, 1, false, false, "File 2 of 2: b.txt"},
        {2, 0, 0, true, false, "Checking file 1 of 2: a.txt"},
        {2, 1, 0, false, false, "File 2 of 2: b.txt"},
        {2, 0, 2, false, true, "Writing the distribution and averages files"},
    };
    for (const auto& stage : stages) {
      TRunProgress progress;
      progress.entries = 2;
      progress.pass = stage.pass;
      progress.entry = stage.entry;
      progress.entriesDone = stage.entriesDone;
      progress.checking = stage.checking;
      progress.writing = stage.writing;
      progress.bytesRead = 2500000;
      dialog.Show(progress, 61);
      QCOMPARE(dialog.PassLabel->text(), QString("Pass %1 of 2").arg(stage.pass));
      QCOMPARE(dialog.FileLabel->text(), QString(stage.file));
    }
    // The share done, the time left and the series' size, once they can
    // be told; numbers with the locale's separators.
    const struct {
      std::uint64_t bytesTotal, bytesDone, seriesBytes;
      const char *amount, *time, *series;  // series: nullptr when hidden
    } states[] = {
        {0, 0, 0, "2.5 MB read, 56,623,104 tokens", "Time: 1:01", nullptr},
        {1000, 250, 300000000, "25.0 % done, 2.5 MB read, 56,623,104 tokens", "Time: 1:01, about 3:03 left",
         "Series file: 300.0 MB so far, about 1,200.0 MB in all"},
        // The measures file counts too: together they pass what is shown.
        {1000, 250, 20000000, "25.0 % done, 2.5 MB read, 56,623,104 tokens", "Time: 1:01, about 3:03 left",
         "Series and measures files: 66.0 MB so far, about 264.0 MB in all"},
    };
    for (const auto& state : states) {
      TRunProgress progress;
      progress.entries = 2;
      progress.bytesRead = 2500000;
      progress.tokens = 56623104;
      progress.bytesTotal = state.bytesTotal;
      progress.bytesDone = state.bytesDone;
      progress.seriesBytes = state.seriesBytes;
      progress.measuresBytes = state.series != nullptr && std::string(state.series).rfind("Series and", 0) == 0 ? 46000000 : 0;
      dialog.Show(progress, 61);
      QCOMPARE(dialog.AmountLabel->text(), QString(state.amount));
      QCOMPARE(dialog.TimeLabel->text(), QString(state.time));
      QCOMPARE(dialog.SeriesLabel->isHidden(), state.series == nullptr);
      if (state.series != nullptr) QCOMPARE(dialog.SeriesLabel->text(), QString(state.series));
    }
    QLocale::setDefault(QLocale::system());
    dialog.reject();
    QVERIFY(stop);
  }

  // Closing the main window during a run, before any dialog shows or while
  // it does, stops the run; the window closes once the run has unwound,
  // leaving the files as a stop leaves them, with no message shown.
  void closingTheWindowStopsTheRun() {
    test::TTempDir dir;
    std::string text;
    for (int k = 0; k < 3000000; ++k) text += "w" + std::to_string(k % 7000) + " ";
    test::WriteBytes(dir / "long.txt", text);
    for (const int showAfterMs : {100000, 50}) {
      test::WriteBytes(dir / "OutAverage.txt", "earlier");
      TfrmInfo info;
      THlavniForm form(&info, Dialogs());
      form.show();
      form.SetShowProgressAfter(showAfterMs);
      form.InputDruh->setCurrentIndex(3);
      form.OutFileNameEdit->setText(Native(dir / "Out"));
      form.JmenoZpracovavany->setPlainText(Native(dir / "long.txt") + "\n" + Native(dir / "long.txt"));
      QTimer::singleShot(showAfterMs == 50 ? 400 : 150, &form, [&] { form.close(); });
      QElapsedTimer clock;
      clock.start();
      form.ProcessClick();
      QVERIFY2(clock.elapsed() < 20000, "the run was not stopped");
      QVERIFY(!form.isVisible());
      QCOMPARE(doneShown_ + errorShown_ + stoppedShown_, 0);
      QCOMPARE(test::ReadBytes(dir / "OutAverage.txt"), std::string("earlier"));
      QVERIFY(ShownProgress() == nullptr);
    }
  }

  // Every view as a figure of a journal's sizes: at 150 and at 300 dpi the
  // same picture (shrunk to one size, few pixels apart), the SVG of its
  // physical size, the PDF's page of the figure's size.
  void everyViewIsTheSameFigureAtEveryResolution() {
    test::TTempDir dir;
    TRunSettings settings;
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 20;
    settings.OutputEvery = 5;
    for (int k = 0; k < 3; ++k) {
      std::string text;
      for (int j = 0; j < 2000 + 500 * k; ++j) text += "w" + std::to_string((j * (k + 7)) % (50 + 20 * k)) + " ";
      test::WriteBytes(dir / ("t" + std::to_string(k) + ".txt"), text);
      settings.FileList.push_back((dir / ("t" + std::to_string(k) + ".txt")).u16string());
    }
    std::string unknown;
    QVERIFY(ParseMeasureNames("ttr,maas,tuldava,dugast-u,hdd,mtld", settings.Measures, settings.MeasureOptions.order, unknown));
    settings.OutputStem = (dir / "set").u16string();
    RunProcessing(settings);
    TChartsWindow charts;
    charts.show();
    charts.Load(QString::fromStdString((dir / "set").string()));
    QVERIFY(charts.Messages->isHidden());
    charts.ExportTitle->setText("A title long enough to need two lines at a single column's width, as a paper's might");
    for (QWidget* view : {static_cast<QWidget*>(charts.SeriesView), static_cast<QWidget*>(charts.DistributionView),
                          static_cast<QWidget*>(charts.ByTextView), charts.MeasuresTab,
                          static_cast<QWidget*>(charts.PerTextView)}) {
      charts.Tabs->setCurrentWidget(view);
      for (const TFigurePreset& preset : kFigurePresets) {
        const QString what = charts.Tabs->tabText(charts.Tabs->currentIndex()) + " at " + preset.name;
        charts.ExportSize->SetLook({preset.widthCm, preset.heightCm, preset.fontPt});
        QImage at[2];
        for (int k = 0; k < 2; ++k) {
          charts.ExportDpi->setValue(k == 0 ? 150 : 300);
          const QString png = QString::fromStdString((dir / ("f" + std::to_string(k) + ".png")).string());
          QVERIFY2(charts.Export(png), qPrintable(what + ": " + charts.Messages->text()));
          at[k] = QImage(png).convertToFormat(QImage::Format_RGB32);
          QCOMPARE(at[k].width(), PixelsOf(preset.widthCm, k == 0 ? 150 : 300));
        }
        const QImage shrunk = at[1].scaled(at[0].size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double apart = ShareOfPixelsApart(at[0], shrunk, 96);
        QVERIFY2(apart < 0.03, qPrintable(what + QString(": %1 of the pixels apart").arg(apart)));
        // The SVG's size and the PDF's page: the figure's, however tall it grew.
        const double heightCm = preset.heightCm * at[0].height() / PixelsOf(preset.heightCm, 150);
        QVERIFY(charts.Export(QString::fromStdString((dir / "f.svg").string())));
        const std::string svg = test::ReadBytes(dir / "f.svg");
        double w = 0, h = 0;
        QCOMPARE(std::sscanf(svg.c_str() + svg.find("<svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%lfcm\" height=\"%lfcm\"", &w, &h), 2);
        QVERIFY2(std::abs(w - preset.widthCm) < 0.01 && std::abs(h - heightCm) < 0.02, qPrintable(what));
        QVERIFY(charts.Export(QString::fromStdString((dir / "f.pdf").string())));
        const std::string pdf = test::ReadBytes(dir / "f.pdf");
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        QCOMPARE(std::sscanf(pdf.c_str() + pdf.find("/MediaBox ["), "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1), 4);
        QVERIFY2(std::abs((x1 - x0) - preset.widthCm / 2.54 * 72) < 0.5 && std::abs((y1 - y0) - heightCm / 2.54 * 72) < 1,
                 qPrintable(what));
      }
    }
  }

  // lexaret-figure draws what the window exports, from the settings the
  // window keeps beside the results: the same SVG, the same pixels, the
  // same data; and it says what is wrong with what it is asked.
  void figureCommandDrawsAsTheWindowExports() {
    test::TTempDir dir;
    MakeBooks(dir, 4, [](int k) { return Words(300 + 40 * k, k + 3, 11 + 3 * k); },
              [](int k) { return "0" + std::to_string(k + 1) + "-book.txt"; });
    TChartsWindow charts;
    charts.show();
    charts.Load(QString::fromStdString((dir / "books").string()));
    charts.Tabs->setCurrentWidget(charts.ByTextView);
    charts.ByTextView->List->item(1)->setCheckState(Qt::Unchecked);
    charts.ByTextView->SetLabel("01-book.txt", "Genesis");
    charts.ByTextView->Smoothing->setValue(40);
    charts.ExportSize->SetLook({8.5, 11});
    charts.ExportDpi->setValue(150);
    charts.LegendBox->setCurrentIndex(1);
    charts.DataBox->setChecked(true);
    charts.ExportTitle->setText("Four books");
    for (const char* name : {"window.svg", "window.png"}) QVERIFY(charts.Export(QString::fromStdString((dir / name).string())));
    const std::string kept = test::ReadBytes(dir / "books-Figure.txt");
    QVERIFY2(kept.find("Label\t01-book.txt=Genesis\r\n") != std::string::npos, kept.c_str());
    QVERIFY(kept.find("Text\t03-book.txt\r\n") != std::string::npos && kept.find("Text\t02-book.txt") == std::string::npos);
    QVERIFY(test::ReadBytes(dir / "window.svg").find(">Genesis<") != std::string::npos);
    const std::string data = test::ReadBytes(dir / "window.tsv");
    QVERIFY(data.rfind("Text\tMeasure\tToken of the text\tValue\nGenesis\ttypes\t", 0) == 0);

    // The command beside the tests' own build (build/ui/ from build/tests/ui/),
    // found from the test program, whatever folder a test before made current.
    const QString command = QDir(QCoreApplication::applicationDirPath() + "/../../ui").absoluteFilePath(
        QFileInfo(QString::fromUtf8(LEXARET_FIGURE)).fileName());
    auto figure = [&](const QStringList& arguments, QString* err = nullptr) {
      QProcess process;
      process.start(command, arguments);
      if (!process.waitForStarted(20000)) return -1000;  // not even started: said as its own exit
      process.waitForFinished(60000);
      if (process.exitStatus() != QProcess::NormalExit) return -1001;
      if (err != nullptr) *err = QString::fromLocal8Bit(process.readAllStandardError());
      return process.exitCode();
    };
    const QString stem = QString::fromStdString((dir / "books").string());
    const QString keptFile = QString::fromStdString((dir / "books-Figure.txt").string());
    for (const char* name : {"command.svg", "command.png"}) {
      QCOMPARE(figure({stem, "--settings", keptFile, "--out", QString::fromStdString((dir / name).string())}), 0);
    }
    {
      const std::string command = test::ReadBytes(dir / "command.svg"), window = test::ReadBytes(dir / "window.svg");
      std::size_t at = 0;
      while (at < command.size() && at < window.size() && command[at] == window[at]) ++at;
      const std::size_t from = at < 200 ? 0 : at - 200;
      QVERIFY2(command == window, qPrintable(QString::fromStdString("the command's: ..." + command.substr(from, 300) +
                                                                    "\nthe window's: ..." + window.substr(from, 300))));
    }
    QCOMPARE(QImage(QString::fromStdString((dir / "command.png").string())),
             QImage(QString::fromStdString((dir / "window.png").string())));
    QVERIFY(test::ReadBytes(dir / "command.tsv") == data);
    // A link or a folder at the figure's name is the user's: refused, and
    // left as it was.
    std::filesystem::create_directory(dir / "folder.svg");
    QVERIFY(!charts.Export(QString::fromStdString((dir / "folder.svg").string())));
    QVERIFY(charts.Messages->text().endsWith("A folder of that name is in the way."));
    test::WriteBytes(dir / "mine.txt", "mine");
    std::error_code linked;
    std::filesystem::create_symlink(dir / "mine.txt", dir / "link.svg", linked);
    if (!linked) {
      QVERIFY(!charts.Export(QString::fromStdString((dir / "link.svg").string())));
      QVERIFY(charts.Messages->text().endsWith("A link or a special file of that name is in the way."));
      QVERIFY(std::filesystem::is_symlink(dir / "link.svg"));
      QCOMPARE(test::ReadBytes(dir / "mine.txt"), std::string("mine"));
    }
    // Nor does it write over a result of the run.
    const std::string series = test::ReadBytes(dir / "books-Series.txt");
    QVERIFY(!charts.Export(QString::fromStdString((dir / "books-Series.txt").string())));
    QVERIFY(charts.Messages->text().endsWith("It is a result file of a run, which a figure does not replace."));
    QVERIFY(test::ReadBytes(dir / "books-Series.txt") == series);
    // The command keeps no settings of its own: the window's file stays.
    QVERIFY(test::ReadBytes(dir / "books-Figure.txt") == kept);
    // Options over the file's settings, by the same names.
    QCOMPARE(figure({stem, "--settings", keptFile, "--view", "distributions", "--preset", "double", "--out",
                     QString::fromStdString((dir / "d.pdf").string())}),
             0);
    QCOMPARE(test::ReadBytes(dir / "d.pdf").substr(0, 5), std::string("%PDF-"));
    // A value axis fixed: its ticks span it.
    QCOMPARE(figure({stem, "--view", "bytext", "--range", "types=0:150", "--out",
                     QString::fromStdString((dir / "r.svg").string())}),
             0);
    QVERIFY(test::ReadBytes(dir / "r.svg").find(">150<") != std::string::npos);
    struct {
      QStringList arguments;
      int exit;
      const char* says;
    } const kFaults[] = {
        {{stem, "--text", "none.txt", "--view", "bytext", "--out", "x.svg"}, 1, "no text named \"none.txt\""},
        {{stem, "--view", "measures", "--out", "x.svg"}, 1, "no measures along the text"},
        {{stem, "--font-pt", "0.5", "--out", "x.svg"}, 2, "Font pt takes a size in points from 4 to 48"},
        {{stem, "--colour", "red", "--out", "x.svg"}, 2, "no figure setting is called \"colour\""},
        {{stem, "--range", "types=9:3", "--out", "x.svg"}, 2, "LOW:HIGH with LOW below HIGH"},
        {{stem, "--out", "x.gif"}, 2, "names a .png, .svg or .pdf file"},
        {{stem, "--width-cm", "2", "--height-cm", "2", "--out", "x.svg"}, 1, "cannot hold this chart"},
        {{QString::fromStdString((dir / "none").string()), "--out", "x.svg"}, 1, "none-Series.txt"},
    };
    for (const auto& fault : kFaults) {
      QString err;
      QStringList arguments = fault.arguments;
      arguments.last() = QString::fromStdString((dir / arguments.last().toStdString()).string());
      QCOMPARE(figure(arguments, &err), fault.exit);
      QVERIFY2(err.contains(fault.says), qPrintable(err));
      QVERIFY(!std::filesystem::exists(dir / "x.svg"));
    }
  }

  // Tab in the file list moves on to the next control, as the tab order
  // says; it types nothing into the list.
  void tabLeavesTheFileList() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    QApplication::setActiveWindow(&form);
    form.JmenoZpracovavany->setFocus();
    form.JmenoZpracovavany->setPlainText("a.txt");
    QTest::keyClick(form.JmenoZpracovavany, Qt::Key_Tab);
    QCOMPARE(form.JmenoZpracovavany->toPlainText(), QString("a.txt"));
    QCOMPARE(form.ReadRunSettings().FileList.size(), std::size_t{1});
  }

  // Nineteen measures grow the Measures figure past the height asked for:
  // its PDF page is the figure's size, as its PNG is, at any resolution.
  void pdfPageIsTheFiguresSize() {
    test::TTempDir dir;
    std::string text;
    for (int k = 0; k < 400; ++k) text += "w" + std::to_string(k % 37) + " ";
    test::WriteBytes(dir / "in.txt", text);
    TRunSettings settings;
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 50;
    settings.FileList = {dir.Name("in.txt")};
    settings.OutputStem = (dir / "all").u16string();
    std::string unknown;
    QVERIFY(ParseMeasureList("all", settings.Measures, unknown));
    RunProcessing(settings);
    TChartsWindow charts;
    charts.resize(900, 680);
    charts.show();
    charts.Load(QString::fromStdString((dir / "all").string()));
    QVERIFY(charts.Messages->isHidden());
    charts.Tabs->setCurrentWidget(charts.MeasuresTab);
    for (const int dpi : {96, 300}) {
      charts.ExportDpi->setValue(dpi);
      charts.ExportSize->SetLook({17.5, 12});
      const QString png = QString::fromStdString((dir / "m.png").string());
      const QString pdf = QString::fromStdString((dir / "m.pdf").string());
      QVERIFY(charts.Export(png));
      QVERIFY(charts.Export(pdf));
      const QSize pixels = QImage(png).size();
      // Grown by its panels, in three columns of them.
      QVERIFY2(pixels.height() > PixelsOf(12, dpi), qPrintable(QString::number(pixels.height())));
      QVERIFY(charts.Messages->text().contains("to hold its 19 panels"));
      // The page in points (1/72 inch), as the PDF's media box says.
      const std::string bytes = test::ReadBytes(dir / "m.pdf");
      const std::size_t box = bytes.find("/MediaBox [");
      QVERIFY(box != std::string::npos);
      double x0 = -1, y0 = -1, x1 = 0, y1 = 0;
      QCOMPARE(std::sscanf(bytes.c_str() + box, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1), 4);
      const QString which = QString("at %1 dpi: %2 by %3 points, %4 by %5 pixels")
                                .arg(dpi).arg(x1 - x0).arg(y1 - y0).arg(pixels.width()).arg(pixels.height());
      QVERIFY2(std::abs((x1 - x0) - pixels.width() * 72.0 / dpi) < 1, qPrintable(which));
      QVERIFY2(std::abs((y1 - y0) - pixels.height() * 72.0 / dpi) < 1, qPrintable(which));
    }
  }

  // Charts opens any result set: with no results it says how to get some;
  // Open takes a chosen series file and finds the files beside it; the
  // sets opened are offered again, newest first; a file that is no series
  // file is named.
  // The Measures tab shows only for a set with a measures file: it reads
  // the known file back (its values, N/A left out of the chart, the per-file
  // means as a table), zooms with the series and exports.
  void chartsShowTheMeasures() {
    test::TTempDir dir;
    test::WriteBytes(dir / "a.txt", "a b c a b");
    TRunSettings settings;
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 2;
    settings.FileList = {(dir / "a.txt").u16string()};
    settings.OutputStem = (dir / "plain").u16string();
    RunProcessing(settings);
    settings.OutputStem = (dir / "rich").u16string();
    std::string unknown;
    QVERIFY(ParseMeasureList("ttr,michea", settings.Measures, unknown));
    RunProcessing(settings);
    // Windows of "a b c a b" twice: "a b" "b c" "c a" "a b" "b a" ...: V = 2 throughout, V2 = 0.
    const std::string start = "Number of Tokens\tType-Token Ratio\tMich\xC3\xA9" "a's M\r\n2\t1\tN/A\r\n3\t1\tN/A\r\n";
    QCOMPARE(test::ReadBytes(dir / "rich-Measures.txt").substr(0, start.size()), start);

    TChartsWindow charts;
    charts.resize(900, 680);
    charts.show();
    charts.Load(QString::fromStdString((dir / "plain").string()));
    QVERIFY(!charts.Tabs->isTabVisible(charts.Tabs->indexOf(charts.MeasuresTab)));
    charts.Load(QString::fromStdString((dir / "rich").string()));
    QVERIFY(charts.Messages->isHidden());
    QVERIFY(charts.Tabs->isTabVisible(charts.Tabs->indexOf(charts.MeasuresTab)));
    QCOMPARE(charts.Measures().Size(), std::size_t{9});
    QCOMPARE(charts.Measures().Names(), (std::vector<std::string>{"Type-Token Ratio", "Mich\xC3\xA9" "a's M"}));
    QCOMPARE(charts.MeasureMeansTable->rowCount(), 1);
    QCOMPARE(charts.MeasureMeansTable->columnCount(), 4);
    QCOMPARE(charts.MeasureMeansTable->item(0, 2)->text(), QString("1"));
    QCOMPARE(charts.MeasureMeansTable->item(0, 3)->text(), QString("N/A"));

    charts.Tabs->setCurrentWidget(charts.MeasuresTab);
    const TScene scene = charts.MeasuresView->Scene(640, 480);
    QCOMPARE(static_cast<int>(scene.polylines.size()), 1);  // Michéa's M is N/A throughout
    const QString full = charts.MeasuresView->ReadOut(static_cast<int>(SeriesPlotLeft()), true);
    QVERIFY2(full.startsWith("Tokens 2 in ") &&
                 full.contains(QString::fromUtf8("   Type-Token Ratio 1   Mich\u00E9a's M N/A")),
             qPrintable(full));
    charts.SeriesView->ZoomTo(3, 5);
    QCOMPARE(charts.MeasuresView->From(), 3.0);
    QCOMPARE(charts.MeasuresView->To(), 5.0);
    const QString svg = QString::fromStdString((dir / "m.svg").string());
    QVERIFY(charts.Export(svg));
    QVERIFY(test::ReadBytes(dir / "m.svg").find("Type-Token Ratio") != std::string::npos);

    // A later run without measures (another lag) leaves the earlier run's
    // measures files: they are not shown beside its series, and the window
    // says why.
    settings.Measures = {};
    settings.LagLength = 3;
    RunProcessing(settings);
    charts.Load(QString::fromStdString((dir / "rich").string()));
    QVERIFY(!charts.Tabs->isTabVisible(charts.Tabs->indexOf(charts.MeasuresTab)));
    QVERIFY2(charts.Messages->text().contains("are not shown: they have 9 lines and the series 8"),
             qPrintable(charts.Messages->text()));
    QCOMPARE(charts.MeasureMeansTable->rowCount(), 0);
  }

  void chartsOpenAnyResults() {
    test::TTempDir dir;
    test::WriteBytes(dir / "a.txt", "a b c a b");
    test::WriteBytes(dir / "b.txt", "x y x y x y x");
    TRunSettings settings;
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 2;
    for (const char* stem : {"first", "second"}) {
      settings.OutputStem = (dir / stem).u16string();
      settings.FileList = {(dir / (std::string(stem) == "first" ? "a.txt" : "b.txt")).u16string()};
      RunProcessing(settings);
    }
    TChartsWindow charts;
    charts.show();
    // The version to cite, in About.
    QVERIFY(charts.AboutButton->isVisible());
    QVERIFY(TChartsWindow::AboutText().contains("<b>Lexaret " LEXARET_VERSION "</b>"));
    QVERIFY(charts.EmptyLabel->isVisible());
    QVERIFY(charts.EmptyLabel->text().startsWith("No results to show yet."));
    QVERIFY(charts.Tabs->isHidden());

    charts.Load(QString::fromStdString((dir / "none").string()));
    QVERIFY(charts.EmptyLabel->isVisible());
    QVERIFY(charts.Messages->isHidden());

    QString chosen = QString::fromStdString((dir / "first-Series.txt").string());
    charts.chooseSeriesFile = [&](QWidget*) { return chosen; };
    charts.OpenClick();
    QVERIFY(charts.EmptyLabel->isHidden());
    QVERIFY(charts.Messages->isHidden());
    QCOMPARE(charts.Series().Size(), std::size_t{9});  // 10 tokens in both passes, lag 2
    QCOMPARE(charts.AveragesTable->rowCount(), 1);
    QCOMPARE(charts.SeriesView->To(), 5.0);  // the first pass
    chosen = QString::fromStdString((dir / "second-Series.txt").string());
    charts.OpenClick();
    QCOMPARE(charts.Series().Size(), std::size_t{13});
    const QStringList recent = charts.RecentStems();
    QVERIFY(recent.size() >= 2);
    QCOMPARE(recent[0], QFileInfo(QString::fromStdString((dir / "second").string())).absoluteFilePath());
    QCOMPARE(recent[1], QFileInfo(QString::fromStdString((dir / "first").string())).absoluteFilePath());
    // The recent list's entry opens its set again.
    QCOMPARE(charts.RecentBox->itemData(2).toString(), recent[1]);
    emit charts.RecentBox->activated(2);
    QCOMPARE(charts.Series().Size(), std::size_t{9});
    // A set whose files have gone is no longer offered.
    std::filesystem::rename(dir / "second-Series.txt", dir / "gone.txt");
    charts.Load(QString::fromStdString((dir / "first").string()));
    QCOMPARE(charts.RecentBox->findData(recent[0]), -1);
    QVERIFY(charts.RecentBox->findData(recent[1]) > 0);
    std::filesystem::rename(dir / "gone.txt", dir / "second-Series.txt");

    // By text: this set's text, then another run's laid over it.
    QCOMPARE(charts.ByTextView->Curves().size(), std::size_t{1});
    chosen = QString::fromStdString((dir / "second-Series.txt").string());
    charts.CompareClick();
    QCOMPARE(charts.Tabs->currentWidget(), static_cast<QWidget*>(charts.ByTextView));
    QCOMPARE(charts.ByTextView->Curves().size(), std::size_t{2});
    // Each set's lag, and its format and case from its settings file.
    QCOMPARE(charts.ByTextView->Curves()[1].set, std::string("second (lag 2, spaces, case-sensitive)"));
    QVERIFY(charts.Messages->isHidden());  // the same settings: nothing to say
    QCOMPARE(charts.ByTextView->To(), 7.0);  // the longer text
    charts.ExportSize->SetLook({17.5, 12});
    const QString svg = QString::fromStdString((dir / "bytext.svg").string());
    QVERIFY(charts.Export(svg));
    // Each text named by its set: with its averages where the row holds
    // them, without them where it would not.
    QVERIFY(test::ReadBytes(dir / "bytext.svg").find(">second (lag 2, spaces, case-sensitive): b.txt<") !=
            std::string::npos);
    charts.ExportSize->SetLook({25, 12});
    QVERIFY(charts.Export(svg));
    QVERIFY(test::ReadBytes(dir / "bytext.svg").find("second (lag 2, spaces, case-sensitive): b.txt (types") !=
            std::string::npos);
    charts.ExportSize->SetLook({17.5, 12});
    QVERIFY(charts.Export(svg));
    // The figure's title: the stem and its settings unless changed; the
    // file name offered: the stem and the view.
    QVERIFY(test::ReadBytes(dir / "bytext.svg").find(">first (lag 2, every 1, spaces, case-sensitive)<") !=
            std::string::npos);
    QVERIFY(charts.windowTitle().endsWith("first (lag 2, every 1, spaces, case-sensitive)"));
    QCOMPARE(charts.DefaultExportName(), QString::fromStdString((dir / "first").string()) + "-bytext.png");
    // The SVG carries its physical size: centimetres, a view box in points,
    // letters of 8 points, text as text.
    {
      const std::string bytes = test::ReadBytes(dir / "bytext.svg");
      QVERIFY2(bytes.find("width=\"17.5cm\" height=\"12cm\" viewBox=\"0 0 496.06 340.16\"") != std::string::npos,
               bytes.substr(0, 300).c_str());
      QVERIFY(bytes.find("font-size=\"8\"") != std::string::npos);
    }
    charts.ExportTitle->setText("Two texts");
    const QString titled = QString::fromStdString((dir / "titled.png").string());
    // A journal's double column at 300 dpi: its pixels and its resolution
    // in the PNG; a PDF of vectors on a page of exactly its size.
    charts.ExportDpi->setValue(300);
    QVERIFY(charts.Export(titled));
    const QImage print(titled);
    QCOMPARE(print.size(), QSize(2067, 1417));
    QCOMPARE(print.dotsPerMeterX(), 11811);
    const QString pdf = QString::fromStdString((dir / "figure.pdf").string());
    QVERIFY(charts.Export(pdf));
    {
      const std::string bytes = test::ReadBytes(dir / "figure.pdf");
      QCOMPARE(bytes.substr(0, 5), std::string("%PDF-"));
      const std::size_t box = bytes.find("/MediaBox [");
      QVERIFY(box != std::string::npos);
      double x0 = -1, y0 = -1, x1 = 0, y1 = 0;
      QCOMPARE(std::sscanf(bytes.c_str() + box, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1), 4);
      QVERIFY2(std::abs(x1 - x0 - 496.06) < 0.5 && std::abs(y1 - y0 - 340.16) < 0.5,
               qPrintable(QString("%1 by %2 points").arg(x1 - x0).arg(y1 - y0)));
    }
    // The same figure at 150 dpi is the same picture, less sharp: shrunk to
    // one size, the two differ in few pixels.
    {
      charts.ExportDpi->setValue(150);
      const QString half = QString::fromStdString((dir / "half.png").string());
      QVERIFY(charts.Export(half));
      const QImage at150 = QImage(half).convertToFormat(QImage::Format_RGB32);
      QCOMPARE(at150.size(), QSize(1033, 709));
      const QImage at300 = print.scaled(at150.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
      const double differ = ShareOfPixelsApart(at150, at300, 96);
      QVERIFY2(differ < 0.03, qPrintable(QString::number(differ)));
      charts.ExportDpi->setValue(300);
    }
    // The size in inches is the same size; a preset gives its size and
    // letters.
    charts.ExportSize->Unit->setCurrentIndex(1);
    QCOMPARE(std::lround(charts.ExportSize->Width->value() * 1000), 6890L);
    QVERIFY(std::abs(charts.FigureLook().widthCm - 17.5) < 1e-9);
    charts.ExportSize->Unit->setCurrentIndex(0);
    charts.ExportSize->Preset->setCurrentIndex(1);
    QCOMPARE(charts.FigureLook().widthCm, 8.5);
    QCOMPARE(charts.ExportSize->Pixels->text(), QString("1004 x 1181 px"));
    QVERIFY(charts.Export(titled));
    // Its width as asked; taller only where the panels need it, and said.
    QCOMPARE(QImage(titled).width(), 1004);
    QVERIFY(QImage(titled).height() == 1181 || charts.Messages->text().contains("to hold its"));
    // Too small for its letters: said, and no file.
    charts.ExportSize->SetLook({3, 2});
    std::filesystem::remove(dir / "titled.png");
    QVERIFY(!charts.Export(titled));
    QVERIFY2(charts.Messages->text().startsWith("A figure of 3 by 2 cm cannot hold this chart in letters of 8 pt"),
             qPrintable(charts.Messages->text()));
    QVERIFY(!std::filesystem::exists(dir / "titled.png"));
    charts.ExportSize->SetLook({});
    QVERIFY(charts.Export(svg));
    const std::string small = test::ReadBytes(dir / "bytext.svg");
    QXmlStreamReader xml(QByteArray::fromStdString(small));
    while (!xml.atEnd()) xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    charts.ClearComparison();
    QCOMPARE(charts.ByTextView->Curves().size(), std::size_t{1});
    // Another lag and case: said in the window, and in the legend.
    settings.LagLength = 3;
    settings.CaseSensitive = false;
    settings.OutputStem = (dir / "third").u16string();
    RunProcessing(settings);
    chosen = QString::fromStdString((dir / "third-Series.txt").string());
    charts.CompareClick();
    QVERIFY(charts.Messages->isVisible());
    QVERIFY2(charts.Messages->text().contains(
                 "differ in lag and case: first (lag 2, case-sensitive), third (lag 3, case-insensitive)."),
             qPrintable(charts.Messages->text()));
    QCOMPARE(charts.ByTextView->Curves()[1].set, std::string("third (lag 3, spaces, case-insensitive)"));
    charts.ClearComparison();
    QVERIFY(charts.Messages->isHidden());
    // Another output every and other measures: said as well, each set's.
    {
      TRunSettings other = settings;
      other.LagLength = 2;
      other.CaseSensitive = true;
      other.OutputEvery = 2;
      other.Measures = TMeasureSet::Of(TMeasure::kTtr);
      other.OutputStem = (dir / "sparse").u16string();
      RunProcessing(other);
      chosen = QString::fromStdString((dir / "sparse-Series.txt").string());
      charts.CompareClick();
      QVERIFY2(charts.Messages->text().contains("differ in output every and measures: first (every 1, measures none), "
                                                "sparse (every 2, measures ttr)."),
               qPrintable(charts.Messages->text()));
      charts.ClearComparison();
    }
    // The same lag, another case: a warning all the same.
    settings.LagLength = 2;
    settings.OutputStem = (dir / "fourth").u16string();
    RunProcessing(settings);
    chosen = QString::fromStdString((dir / "fourth-Series.txt").string());
    charts.CompareClick();
    QVERIFY2(charts.Messages->text().contains("differ in case: first (case-sensitive), fourth (case-insensitive)."),
             qPrintable(charts.Messages->text()));
    charts.ClearComparison();
    // Results of an earlier version, without a settings file: their case
    // is not known, so nothing is said of it.
    std::filesystem::remove(dir / "fourth-Settings.txt");
    charts.CompareClick();
    QVERIFY(charts.Messages->isHidden());
    QCOMPARE(charts.ByTextView->Curves()[1].set, std::string("fourth (lag 2)"));
    charts.ClearComparison();

    chosen = QString::fromStdString((dir / "a.txt").string());
    charts.OpenClick();
    QVERIFY(charts.Messages->isVisible());
    QVERIFY(charts.Messages->text().contains("is not a series file"));
  }

  // By text with 66 texts: a checkable row each; None, then six chosen,
  // draws six; the filter narrows the rows All and None act on; the legend
  // keeps to a third of the picture and counts the rest.
  void byTextChoosesAmongManyTexts() {
    test::TTempDir dir;
    TRunSettings settings = MakeBooks(dir, 66, [](int k) { return Words(40 + k, k + 3, 7 + k % 11); }, [](int k) {
      return (k < 9 ? "0" : "") + std::to_string(k + 1) + (k < 39 ? " old" : " new") + ".txt";
    });
    TChartsWindow charts;
    charts.show();
    charts.Load(QString::fromStdString((dir / "books").string()));
    TByTextView& view = *charts.ByTextView;
    QCOMPARE(view.List->count(), 66);
    QCOMPARE(view.ShownCurves().size(), std::size_t{66});
    const TScene crowded = view.Scene(1600, 1000);
    double lowestLegend = 0;
    bool counted = false;
    for (const TScene::TText& t : crowded.texts) {
      if (t.text.find(".txt (types") != std::string::npos) lowestLegend = std::max(lowestLegend, t.at.y);
      counted = counted || t.text.find("more texts") != std::string::npos;
    }
    QVERIFY(lowestLegend <= 1000.0 / 3);
    QVERIFY(counted);

    QTest::mouseClick(view.NoneButton, Qt::LeftButton);
    QCOMPARE(view.ShownCurves().size(), std::size_t{0});
    for (int k : {0, 1, 2, 39, 40, 41}) view.List->item(k)->setCheckState(Qt::Checked);
    const std::vector<TTextCurve> six = view.ShownCurves();
    QCOMPARE(six.size(), std::size_t{6});
    // Six colours for six texts; one left out, the others keep theirs.
    std::set<std::size_t> colours;
    for (const TTextCurve& curve : six) colours.insert(curve.look % kDistinctColours);
    QCOMPARE(colours.size(), std::size_t{6});
    view.List->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(view.ShownCurves()[3].look, six[4].look);
    view.List->item(1)->setCheckState(Qt::Checked);
    const TScene picture = view.Scene(1600, 1000);
    int named = 0;
    for (const TScene::TText& t : picture.texts) named += t.text.find(".txt (types") != std::string::npos;
    QCOMPARE(named, 6);

    // Compare and Clear leave the choice and every text's look as they
    // were: the six stay drawn, as they were drawn.
    {
      std::map<std::size_t, std::size_t> looks;
      for (const TTextCurve& curve : six) looks[curve.row] = curve.look;
      settings.OutputStem = (dir / "again").u16string();
      RunProcessing(settings);
      charts.chooseSeriesFile = [&](QWidget*) { return QString::fromStdString((dir / "again-Series.txt").string()); };
      charts.CompareClick();
      QCOMPARE(view.List->count(), 132);
      QCOMPARE(view.ShownCurves().size(), std::size_t{6 + 66});
      charts.ClearComparison();
      const std::vector<TTextCurve> again = view.ShownCurves();
      QCOMPARE(again.size(), std::size_t{6});
      for (const TTextCurve& curve : again) QCOMPARE(curve.look, looks[curve.row]);
      // Left out and drawn again: its own look back.
      view.List->item(39)->setCheckState(Qt::Unchecked);
      view.List->item(39)->setCheckState(Qt::Checked);
      for (const TTextCurve& curve : view.ShownCurves()) QCOMPARE(curve.look, looks[curve.row]);
    }

    view.Filter->setText("new");
    int shownRows = 0;
    for (int k = 0; k < view.List->count(); ++k) shownRows += !view.List->item(k)->isHidden();
    QCOMPARE(shownRows, 27);
    QTest::mouseClick(view.AllButton, Qt::LeftButton);
    QCOMPARE(view.ShownCurves().size(), std::size_t{3 + 27});  // the three old ones stay
  }

  // The Per text tab: shown for a set with a per-text file, its measures
  // to choose, a compared set's values beside them, exported like the
  // other views; gone again for a set without one.
  void perTextTabShowsEachTextsValues() {
    test::TTempDir dir;
    test::WriteBytes(dir / "a.txt", "a b a c a b d a b a c a b a a b c d e a b");
    test::WriteBytes(dir / "b.txt", "x y x y z x y w");
    TRunSettings settings;
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 3;
    settings.FileList = {(dir / "a.txt").u16string(), (dir / "b.txt").u16string()};
    settings.Measures = TMeasureSet::Of(TMeasure::kTtr);
    settings.MeasureOptions.order = TOrderSet::Of(TOrderMeasure::kMtld);
    settings.OutputStem = (dir / "with").u16string();
    RunProcessing(settings);
    settings.OutputStem = (dir / "other").u16string();
    settings.FileList = {(dir / "b.txt").u16string(), (dir / "a.txt").u16string()};
    RunProcessing(settings);
    settings.Measures = {};
    settings.MeasureOptions.order = {};
    settings.OutputStem = (dir / "without").u16string();
    RunProcessing(settings);

    TChartsWindow charts;
    charts.show();
    const int tab = charts.Tabs->indexOf(charts.PerTextView);
    charts.Load(QString::fromStdString((dir / "with").string()));
    QVERIFY(charts.Tabs->isTabVisible(tab));
    QCOMPARE(charts.PerTextView->Measure->count(), 2);
    QCOMPARE(charts.PerTextView->Measure->itemText(1), QString("MTLD"));
    charts.PerTextView->Measure->setCurrentIndex(1);
    QString chosen = QString::fromStdString((dir / "other-Series.txt").string());
    charts.chooseSeriesFile = [&](QWidget*) { return chosen; };
    charts.CompareClick();
    QCOMPARE(charts.PerTextView->Sets().size(), std::size_t{2});
    QCOMPARE(charts.PerTextView->Measure->currentText(), QString("MTLD"));  // kept
    charts.Tabs->setCurrentWidget(charts.PerTextView);
    const QString svg = QString::fromStdString((dir / "pertext.svg").string());
    QVERIFY(charts.Export(svg));
    const std::string drawn = test::ReadBytes(dir / "pertext.svg");
    for (const char* text : {"a.txt", "b.txt", "MTLD, largest first", "with", "other"}) {
      QVERIFY2(drawn.find(text) != std::string::npos, text);
    }
    // The TTR's whole-text value with the mean ± SD of the text's windows,
    // which the measures file holds.
    charts.ClearComparison();
    charts.PerTextView->Measure->setCurrentText("Type-Token Ratio");
    charts.PerTextView->Spread->setChecked(true);
    const TPerTextSet& own = charts.PerTextView->Sets().at(0);
    QVERIFY(!std::isnan(own.rows.at(0).windowMean.at(0)));
    QVERIFY(charts.Export(svg));
    QVERIFY(test::ReadBytes(dir / "pertext.svg").find("mean \u00B1 SD") != std::string::npos);
    charts.Load(QString::fromStdString((dir / "without").string()));
    QVERIFY(!charts.Tabs->isTabVisible(tab));
  }

  // A large series is read on a thread of its own: the window's thread
  // goes on (its timers fire), and Cancel leaves no results, never a part.
  void readingASeriesCanBeCancelled() {
    test::TTempDir dir;
    std::string text = kSeriesHeaderText;
    text.reserve(3000000 * 20);
    for (int k = 1; k <= 3000000; ++k) text += std::to_string(k) + "\t57\t31\t5.25\r\n";
    test::WriteBytes(dir / "big-Series.txt", text);
    TChartsWindow charts;
    charts.show();
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] {
      if (++ticks == 2) charts.cancelReading_ = true;
    });
    tick.start(10);
    charts.Load(QString::fromStdString((dir / "big").string()));
    tick.stop();
    QVERIFY(ticks >= 2);
    QCOMPARE(charts.Series().Size(), std::size_t{0});
    QVERIFY(charts.EmptyLabel->isVisible());
    QVERIFY(charts.EmptyLabel->text().startsWith("Reading the series was cancelled."));
    // Not cancelled, it reads whole.
    charts.Load(QString::fromStdString((dir / "big").string()));
    QCOMPARE(charts.Series().Size(), std::size_t{3000000});

    // Another set asked for while one is read (the main window's Charts
    // pressed meanwhile): the first read stops, then the second is read,
    // never inside the first.
    test::WriteBytes(dir / "small-Series.txt", std::string(kSeriesHeaderText) + "2\t1\t0\t0\r\n3\t2\t1\t1\r\n");
    int depth = 0, deepest = 0;
    ticks = 0;
    QTimer again;
    connect(&again, &QTimer::timeout, [&] {
      if (++ticks != 2) return;
      ++depth;
      deepest = std::max(deepest, depth);
      charts.Load(QString::fromStdString((dir / "small").string()));
      --depth;
    });
    again.start(10);
    charts.Load(QString::fromStdString((dir / "big").string()));
    again.stop();
    QCOMPARE(deepest, 1);
    QCOMPARE(charts.Series().Size(), std::size_t{2});
    QVERIFY2(charts.windowTitle().endsWith("small (lag 2, every 1)"), qPrintable(charts.windowTitle()));
  }

  // A run that ends within half a second shows no dialog at all.
  void shortRunShowsNoProgress() {
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "a b a c");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.JmenoZpracovavany->setPlainText(Native(dir / "in.txt"));
    bool shown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] { shown = shown || ShownProgress() != nullptr; });
    watch.start(10);
    form.ProcessClick();
    QVERIFY(!shown);
    QCOMPARE(doneShown_, 1);
    QVERIFY(doneMessage_.startsWith("Done!\nWith warnings:\n"));  // 4 tokens, lag 100
    QCOMPARE(doneFolder_, Native(dir.Path()));
  }

  // A run that computes less than asked for says so under "Done!"; the
  // message's Charts button opens Charts on the results.
  void doneSaysWhatWentShortAndOpensCharts() {
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "a b a c");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.VelikostLagu->SetValue(2);
    form.JmenoZpracovavany->setPlainText(Native(dir / "in.txt") + "\n" + Native(dir / "none.txt"));
    openChartsFromDone_ = true;
    form.ProcessClick();
    QCOMPARE(doneShown_, 1);
    QVERIFY2(doneMessage_.startsWith("Done!\nWith warnings:\n\"" + Native(dir / "none.txt") + "\" names no file."),
             qPrintable(doneMessage_));
    auto* charts = form.findChild<TChartsWindow*>();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<TChartsWindow*>(widget)) charts = found;
    }
    QVERIFY(charts != nullptr && charts->isVisible());
    QVERIFY2(charts->windowTitle().contains("Out (lag "), qPrintable(charts->windowTitle()));
    charts->close();
  }

  // Files and folders dropped on the list from a file manager: the files'
  // full paths, then each folder's .txt files in name order (not its
  // folders', nor the results of earlier runs kept there), appended as Open
  // appends them. A drop of plain text is left to the editor.
  void droppedFilesAndFoldersAreAppended() {
    test::TTempDir dir;
    std::filesystem::create_directories(dir / "texts" / "inner");
    std::filesystem::create_directories(dir / "empty");
    for (const char* name : {"texts/b.txt", "texts/a.txt", "texts/notes.md", "texts/inner/c.txt", "texts/.hidden.txt",
                             "single.txt"}) {
      test::WriteBytes(dir / name, "x");
    }
    test::WriteBytes(dir / "texts" / "OutAverage.txt", "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tAverage Number Of Types\r\n");
    test::WriteBytes(dir / "texts" / "Out-Series.txt", std::string(kSeriesHeaderText));
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    form.JmenoZpracovavany->setPlainText("typed\n");
    QMimeData files;
    auto url = [](const std::filesystem::path& path) {
      return QUrl::fromLocalFile(QDir::fromNativeSeparators(QString::fromStdU16String(path.u16string())));
    };
    files.setUrls({url(dir / "single.txt"), url(dir / "texts"), url(dir / "empty")});
    QWidget* viewport = form.JmenoZpracovavany->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    const std::vector<std::u16string> expected = {u"typed", Native(dir / "single.txt").toStdU16String(),
                                                  Native(dir / "texts" / "a.txt").toStdU16String(),
                                                  Native(dir / "texts" / "b.txt").toStdU16String()};
    QVERIFY(form.ReadRunSettings().FileList == expected);
    // What the folders left out, each named, in one message.
    const QString texts = Native(dir / "texts"), empty = Native(dir / "empty");
    const QStringList leftOut = {
        "\"" + Native(dir / "texts" / ".hidden.txt") + "\" is hidden: left out.",
        "\"" + Native(dir / "texts" / "Out-Series.txt") + "\" is a result file of Lexaret: left out.",
        "\"" + Native(dir / "texts" / "OutAverage.txt") + "\" is a result file of Lexaret: left out.",
        "The folder \"" + texts + "\" holds folders, which are not read: \"" + Native(dir / "texts" / "inner") + "\".",
        "The folder \"" + empty + "\" holds no .txt file.",
    };
    QCOMPARE(folderWarnings_, QStringList{leftOut.join("\n")});
    QCOMPARE(QDir::current(), QDir(QString::fromStdU16String(dir.Path().u16string())));
    QDir::setCurrent("/");

    QVERIFY(DroppedFiles(nullptr).isEmpty());
    QMimeData text;
    text.setText("just words");
    QVERIFY(DroppedFiles(&text).isEmpty());
  }

  // Charts opens on the output stem's files: the arrays hold the run's
  // values, the wheel zooms and Reset zoom returns, the crosshair reads out
  // the nearest window, and the chart exports as PNG and SVG at the chosen
  // size. A foreign series file is named with its line.
  void chartsShowTheResultFiles() {
    test::TTempDir dir;
    test::WriteBytes(dir / "in.txt", "a a b c a b");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.InputDruh->setCurrentIndex(3);
    form.VelikostLagu->SetValue(2);
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.JmenoZpracovavany->setPlainText(Native(dir / "in.txt"));
    form.ProcessClick();
    QCOMPARE(doneShown_, 1);
    QTest::mouseClick(form.Charts, Qt::LeftButton);
    auto* charts = form.findChild<TChartsWindow*>();
    if (charts == nullptr) {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<TChartsWindow*>(widget)) charts = found;
      }
    }
    QVERIFY(charts != nullptr);
    QVERIFY(charts->isVisible());
    QVERIFY(charts->Messages->isHidden());
    std::vector<std::uint64_t> tokens;
    std::vector<std::uint32_t> types;
    for (std::size_t k = 0; k < charts->Series().Size(); ++k) {
      tokens.push_back(charts->Series().Line(k).token);
      types.push_back(charts->Series().Line(k).values[0]);
    }
    QVERIFY(tokens == (std::vector<std::uint64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QVERIFY(types == (std::vector<std::uint32_t>{1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2}));
    QCOMPARE(charts->Distributions().size(), std::size_t{3});
    QCOMPARE(charts->AveragesTable->rowCount(), 1);
    QCOMPARE(charts->AveragesTable->item(0, 1)->text(), QString("6"));

    charts->resize(900, 680);
    TSeriesView* view = charts->SeriesView;
    // The first pass alone (6 tokens), then both passes.
    QCOMPARE(view->From(), 2.0);
    QCOMPARE(view->To(), 6.0);
    charts->BothPassesBox->setChecked(true);
    QCOMPARE(view->To(), 12.0);
    QWheelEvent wheel(QPointF(view->width() / 2, 50), view->mapToGlobal(QPointF(view->width() / 2, 50)), QPoint(),
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(view->From() > 2.0 && view->To() < 12.0);
    QTest::mouseClick(charts->ResetZoomButton, Qt::LeftButton);
    QCOMPARE(view->From(), 2.0);
    // The file, and values to a digit more than the axis shows; every digit
    // the files hold in the tooltip's text.
    QCOMPARE(view->ReadOut(static_cast<int>(SeriesPlotLeft())),
             QString("Tokens 2 in in.txt   types 1   hapax legomena 0   entropy 0.00"));
    QCOMPARE(view->ReadOut(static_cast<int>(SeriesPlotLeft()), true),
             QString("Tokens 2 in in.txt   types 1   hapax legomena 0   entropy 0"));

    charts->ExportSize->SetLook({16, 10});
    charts->ExportDpi->setValue(96);
    const QString png = QString::fromStdU16String((dir / "chart.png").u16string());
    QVERIFY(charts->Export(png));
    QCOMPARE(QImage(png).size(), QSize(605, 378));
    QVERIFY(charts->Export(QString::fromStdU16String((dir / "chart.svg").u16string())));
    const std::string svg = test::ReadBytes(dir / "chart.svg");
    QVERIFY(svg.find("width=\"16cm\" height=\"10cm\"") != std::string::npos);
    QVERIFY(svg.find("<polyline") != std::string::npos);

    test::WriteBytes(dir / "Out-Series.txt", std::string(kSeriesHeaderText) + "2\t1\t0\t0\r\nthree\r\n");
    form.ChartsClick();
    QVERIFY(charts->Messages->isVisible());
    QCOMPARE(charts->Messages->text(), QString::fromStdString("Cannot read file \"" + test::Shown(dir / "Out-Series.txt") +
                                                            "\". Line 3 is not a line of a series file."));
    charts->close();
  }

  void failedRunShowsTheErrorOnlyAndANewRunWorks() {
    test::TTempDir dir;
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.OutFileNameEdit->setText(Native(dir / "missing" / "Out"));
    form.ProcessClick();
    QCOMPARE(doneShown_, 0);
    QCOMPARE(errorShown_, 1);
    QCOMPARE(errorTitle_, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(errorMessage_, QString::fromStdString("Cannot create file \"" + test::Shown(dir / "missing/Out-Series.txt") +
                                                   "\". " + test::Reason(test::TReason::kMissingFolder) + "."));
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.ProcessClick();
    QCOMPARE(doneShown_, 1);
    QCOMPARE(errorShown_, 1);
  }

  void errorThatNamesNoFileSaysWhichUnderIt() {
    test::TTempDir dir;
    test::WriteBytes(dir / "bad.txt", "a \x80");
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.OutFileNameEdit->setText(Native(dir / "Out"));
    form.JmenoZpracovavany->setPlainText(Native(dir / "bad"));
    form.ProcessClick();
    QCOMPARE(errorShown_, 1);
    QCOMPARE(errorMessage_,
             QString::fromStdString("No mapping for the Unicode character exists in the target multi-byte code page.\n"
                                    "while reading \"" + test::Shown(dir / "bad.txt") + "\"\n"
                                    "The first byte that is not UTF-8 is at line 1, byte 3 of the line (byte offset "
                                    "2 in the file). Lexaret reads UTF-8 text only."));
  }

  // Open right after typed text: the names follow the last line, whether or
  // not the user pressed Return after it; never an empty entry between.
  void openAfterTypedTextAddsNoEmptyEntry() {
    test::TTempDir dir;
    test::WriteBytes(dir / "s.txt", "x");
    const QString s = Native(dir / "s.txt");
    for (bool pressReturn : {false, true}) {
      TfrmInfo info;
      THlavniForm form(&info, Dialogs());
      form.show();
      form.JmenoZpracovavany->setFocus();
      QTest::keyClicks(form.JmenoZpracovavany, "a.txt");
      if (pressReturn) QTest::keyClick(form.JmenoZpracovavany, Qt::Key_Return);
      nextChoice_ = {s};
      form.Otevri2Click();
      QCOMPARE(form.ReadRunSettings().FileList, (std::vector<std::u16string>{u"a.txt", s.toStdU16String()}));
    }
    QDir::setCurrent("/");
  }

  // A name is read back exactly as it was added: no-break spaces and line
  // separators inside names stay what they are.
  void fileListKeepsEveryUnitOfANameAsAdded() {
    test::TTempDir dir;
    const std::string nbspName = "Chapitre\xC2\xA0" "1.txt";
    test::WriteBytes(dir / nbspName, "a b a");
    const QString chosen = Native(dir / nbspName);
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    nextChoice_ = {chosen};
    form.Otevri2Click();
    QTextCursor cursor(form.JmenoZpracovavany->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString("\n") + QChar(0x2028) + "x");
    QCOMPARE(form.ReadRunSettings().FileList,
             (std::vector<std::u16string>{chosen.toStdU16String(), std::u16string(u"\u2028x")}));
    QDir::setCurrent("/");
  }

  void applicationTitle() {
    QCOMPARE(ApplicationTitle("/usr/bin/lexaret"), QString("lexaret"));
    QCOMPARE(ApplicationTitle("C:/Program Files/LEXARET.EXE"), QString("Lexaret"));
    QCOMPARE(ApplicationTitle("/x/LexAret.tool.exe"), QString("Lexaret"));
  }

  void infoWindowStates() {
    TfrmInfo info;
    THlavniForm form(&info, Dialogs());
    form.show();
    QVERIFY(!info.isVisible());
    QCOMPARE(info.windowTitle(), QString("Info"));
    QCOMPARE(info.size(), QSize(556, 461));
    form.InfoClick();
    QVERIFY(info.isVisible());
    QVERIFY(info.terms->isVisible());
    QVERIFY(!info.Doc->isVisible());
    QCOMPARE(info.Button2->text(), QString("Documentation"));
    QTest::mouseClick(info.Button2, Qt::LeftButton);
    QVERIFY(info.Doc->isVisible());
    QVERIFY(!info.terms->isVisible());
    QCOMPARE(info.Button2->text(), QString("Terms Of Use"));
    QTest::mouseClick(info.BtnClose, Qt::LeftButton);
    QVERIFY(!info.isVisible());
    form.InfoClick();  // shown again as it was left
    QVERIFY(info.Doc->isVisible());
    QCOMPARE(info.Button2->text(), QString("Terms Of Use"));
    QTest::mouseClick(info.Button2, Qt::LeftButton);
    QVERIFY(info.terms->isVisible());
    QCOMPARE(info.Button2->text(), QString("Documentation"));
    info.close();  // the title bar hides it too
    QVERIFY(!info.isVisible());
  }

  // In the bar's free left end, touching none of its buttons: the version
  // to cite, and the whole user's guide, built in, whose links lead to
  // the other documents and whose pictures are there.
  void infoGivesTheVersionAndTheGuide() {
    TfrmInfo info;
    info.show();
    QCOMPARE(info.Version->text(), QString("Lexaret " LEXARET_VERSION));
    for (QWidget* added : {static_cast<QWidget*>(info.GuideButton), static_cast<QWidget*>(info.Version)}) {
      for (QWidget* spec : {info.Button2, info.BtnClose}) QVERIFY(!added->geometry().intersects(spec->geometry()));
      QVERIFY(info.Panel1->geometry().contains(added->geometry()));
    }
    info.resize(700, 500);  // they keep to the bottom left
    QCOMPARE(info.GuideButton->geometry(), QRect(3, 472, 96, 25));
    QTest::mouseClick(info.GuideButton, Qt::LeftButton);
    auto* guide = static_cast<TGuideWindow*>(info.findChild<QWidget*>("Guide"));
    QVERIFY(guide != nullptr && guide->isVisible());
    QVERIFY(guide->Browser->toPlainText().contains("Lexaret measures how the vocabulary of a text behaves"));
    QVERIFY(!guide->Browser->loadResource(QTextDocument::ImageResource, QUrl("qrc:/guide/docs/main-window.png")).isNull());
    // A link to a heading of the page goes to it (Markdown's headings have
    // no anchors of their own).
    QCOMPARE(guide->Browser->verticalScrollBar()->value(), 0);
    guide->Browser->setSource(QUrl(QString(kGuideHome) + "#from-python"));
    QVERIFY(guide->Browser->verticalScrollBar()->value() > 0);
    guide->Browser->setSource(QUrl("qrc:/guide/docs/measures.md"));
    QVERIFY(guide->Browser->toPlainText().contains("HD-D"));
    QVERIFY(guide->Browser->isBackwardAvailable());

    // Every file the guide's pages link to or show is built in, and a link
    // to a figure shows the figure.
    const QRegularExpression link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
    QStringList pages = {"README.md"};
    for (const QString& name : QDir(":/guide/docs").entryList({"*.md"})) pages << "docs/" + name;
    int linked = 0, figures = 0;
    for (const QString& page : pages) {
      QFile file(":/guide/" + page);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto match = link.globalMatch(text); match.hasNext();) {
        const QString target = match.next().captured(1);
        if (target.contains("://") || target.startsWith("mailto:")) continue;
        const QUrl url = QUrl("qrc:/guide/" + page).resolved(QUrl(target));
        const QString path = ":" + url.path();
        if (path.endsWith("/")) continue;  // a folder of the sources, not a page
        QVERIFY2(QFile::exists(path), qPrintable(page + " links to " + target + ", which is not built in"));
        ++linked;
        if (!path.endsWith(".png")) continue;
        guide->Browser->setSource(url);
        QVERIFY2(guide->Browser->toHtml().contains("<img"), qPrintable(target));
        ++figures;
      }
    }
    QVERIFY(linked > 20 && figures >= 4);
  }

  void infoTexts() {
    TfrmInfo info;
    QCOMPARE(info.terms->toPlainText().split('\n').size(), 19);
    QCOMPARE(info.Doc->toPlainText().split('\n').size(), 28);
    QVERIFY(info.terms->isReadOnly());
    QVERIFY(info.Doc->isReadOnly());
    const QString doc = info.Doc->toPlainText();
    QVERIFY(doc.contains("\n1) Choose the text(s) you want to explore. Use multiple selection if you want to add more than one text.\n"
                         "3) Specify the type of the text(s) in the combobox and the the case sensitivity.\n"
                         "4) Specify the length of the lag.\n"
                         "5) If you do not want to output results for every token, change the value in the \"output every\" edit.\n"
                         "5) Press the \"Process\" button.\n"));
    // What the program does now, not what it did once.
    QVERIFY(doc.contains("a dialog shows how far the run is, and \"Stop\" (or Esc) ends it.\n"));
    for (const char* name : {"\"OutputFileName-Series.txt\"", "\"OutputFileNameDistribution.txt\"",
                             "\"OutputFileNameAverage.txt\""}) {
      QVERIFY2(doc.contains(name), name);
    }
    QVERIFY(!doc.contains("progress is not visible"));
    // Typing changes nothing.
    info.show();
    info.terms->setFocus();
    const QString before = info.terms->toPlainText();
    QTest::keyClicks(info.terms, "typed");
    QCOMPARE(info.terms->toPlainText(), before);
  }
};

QTEST_MAIN(WindowsTest)
#include "Windows_test.moc"
