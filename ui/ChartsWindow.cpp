/*
 * Shows the results of one run as curves, tables and distributions, lays other runs over them, and
 * exports the current tab as a figure. Load takes a stem, the common start of a result set's file
 * names; LoadNow empties the members and views, reads the set, moves it into the members and hands
 * their addresses to the views. UpdateCurves and UpdatePerText rebuild the comparison views from
 * the window's own set and compared_, so they follow a change to either. Requests can arrive while
 * a read is running, and reading_, cancelReading_ and pendingStem_ keep reads from nesting.
 * Export, CurrentFigure and ApplyFigure turn the window's state into a figure, into settings kept
 * beside the results, and back again.
 */
#include "ui/ChartsWindow.h"
#include "platform/ReplacingFile.h"

#include <QBuffer>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <cmath>
#include <new>

#include "charts/FigureData.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "run/ProcessingRun.h"
#include "run/RunFiles.h"
#include "numeric/NumberText.h"
#include "run/ResultNames.h"

namespace lexaret {
// Builds the widgets first and connects them afterwards, since the connections use the member
// pointers. The data arrives later through Load; until then ShowEmpty hides the tabs behind a
// hint.
TChartsWindow::TChartsWindow() {
  setObjectName("ChartsWindow");
  setWindowTitle("Charts");
  resize(900, 680);
  auto* layout = new QVBoxLayout(this);
  Messages = new QLabel(this);
  Messages->setObjectName("Messages");
  Messages->setWordWrap(true);
  Messages->setStyleSheet("color: #b00000");
  Messages->hide();
  layout->addWidget(Messages);
  auto* top = new QHBoxLayout;
  OpenButton = new QPushButton("Open...", this);
  OpenButton->setToolTip("Open the results of a series file (...-Series.txt) and the files beside it");
  RecentBox = new QComboBox(this);
  RecentBox->setObjectName("RecentResults");
  RecentBox->setMinimumContentsLength(30);
  RecentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  BothPassesBox = new QCheckBox("Both passes", this);
  BothPassesBox->setToolTip("The series holds the text twice: show the second pass and the windows across the join too");
  top->addWidget(OpenButton);
  top->addWidget(new QLabel("Recent:", this));
  top->addWidget(RecentBox, 1);
  top->addWidget(BothPassesBox);
  CompareButton = new QPushButton("Compare with...", this);
  CompareButton->setToolTip("Lay the texts of another run's results over these in the By text view");
  ClearCompareButton = new QPushButton("Clear comparison", this);
  top->addWidget(CompareButton);
  top->addWidget(ClearCompareButton);
  AboutButton = new QPushButton("About", this);
  AboutButton->setToolTip("The version of Lexaret, to cite");
  top->addWidget(AboutButton);
  connect(AboutButton, &QPushButton::clicked, this, [this] { QMessageBox::about(this, "About Lexaret", AboutText()); });
  layout->addLayout(top);
  EmptyLabel = new QLabel(this);
  EmptyLabel->setObjectName("EmptyLabel");
  EmptyLabel->setWordWrap(true);
  EmptyLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(EmptyLabel);
  Tabs = new QTabWidget(this);
  SeriesView = new TSeriesView(Tabs);
  DistributionView = new TDistributionView(Tabs);
  AveragesTable = new QTableWidget(Tabs);
  AveragesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabs->addTab(SeriesView, "Along the text");
  Tabs->addTab(DistributionView, "Distributions");
  Tabs->addTab(AveragesTable, "Averages");
  ByTextView = new TByTextView(Tabs);
  Tabs->addTab(ByTextView, "By text");
  MeasuresTab = new QWidget(Tabs);
  auto* measuresLayout = new QVBoxLayout(MeasuresTab);
  measuresLayout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(MeasuresTab);
  // The area stretches the view to its own size but not below the view's minimum height, which
  // LoadNow sets from PanelsHeight. Many panels therefore scroll instead of being squeezed.
  scroll->setWidgetResizable(true);
  MeasuresView = new TSeriesView(scroll);
  MeasuresView->setObjectName("MeasuresView");
  scroll->setWidget(MeasuresView);
  measuresLayout->addWidget(scroll, 1);
  MeasureMeansTable = new QTableWidget(MeasuresTab);
  MeasureMeansTable->setObjectName("MeasureMeans");
  MeasureMeansTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MeasureMeansTable->setMaximumHeight(130);
  measuresLayout->addWidget(MeasureMeansTable);
  Tabs->addTab(MeasuresTab, "Measures");
  // Hidden until LoadNow finds measures in a set. ApplyFigure relies on this visibility to refuse
  // a figure of a view the results cannot fill.
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), false);
  PerTextView = new TPerTextView(Tabs);
  Tabs->addTab(PerTextView, "Per text");
  Tabs->setTabVisible(Tabs->indexOf(PerTextView), false);
  layout->addWidget(Tabs, 1);
  ReadOutLabel = new QLabel(this);
  layout->addWidget(ReadOutLabel);
  auto* buttons = new QHBoxLayout;
  ResetZoomButton = new QPushButton("Reset zoom", this);
  buttons->addWidget(ResetZoomButton);
  buttons->addStretch(1);
  ExportTitle = new QLineEdit(this);
  ExportTitle->setObjectName("ExportTitle");
  ExportTitle->setPlaceholderText("no title");
  ExportTitle->setToolTip("The title above the exported figure (empty: none)");
  buttons->addWidget(new QLabel("Title:", this));
  buttons->addWidget(ExportTitle, 1);
  LegendBox = new QComboBox(this);
  LegendBox->setObjectName("ExportLegend");
  // The order matters: FigureLook casts the chosen index to TLegendPlace, and RestoreFigureLook
  // and ApplyFigure cast back. An entry moved here without the enum would put the legend in the
  // wrong place.
  LegendBox->addItems({"Legend above", "Legend below", "No legend"});
  LegendBox->setToolTip("Where the By text figure's legend goes: it never covers the curves");
  buttons->addWidget(LegendBox);
  PatternsBox = new QCheckBox("Patterns", this);
  PatternsBox->setObjectName("ExportPatterns");
  PatternsBox->setChecked(true);
  PatternsBox->setToolTip("Curves differ by line pattern and marker as well as by colour: for greyscale print");
  buttons->addWidget(PatternsBox);
  DataBox = new QCheckBox("With its data", this);
  DataBox->setObjectName("ExportData");
  DataBox->setToolTip("Also write the plotted values beside the figure, as a table (FIGURE.tsv)");
  buttons->addWidget(DataBox);
  layout->addLayout(buttons);
  auto* figure = new QHBoxLayout;
  ExportSize = new TExportSize(this);
  // The same widget under a second name, not a copy: setting either one changes the resolution
  // that Export uses.
  ExportDpi = ExportSize->Dpi;
  ExportButton = new QPushButton("Export...", this);
  figure->addWidget(new QLabel("Figure:", this));
  figure->addWidget(ExportSize);
  figure->addStretch(1);
  figure->addWidget(ExportButton);
  layout->addLayout(figure);
  // One button resets three views: this one, the measures and, further down, the curves by text.
  connect(ResetZoomButton, &QPushButton::clicked, SeriesView, &TSeriesView::ResetZoom);
  connect(ResetZoomButton, &QPushButton::clicked, MeasuresView, &TSeriesView::ResetZoom);
  // The series and the measures share their token axis: a zoom in one is a
  // zoom in the other.
  connect(SeriesView, &TSeriesView::rangeChanged, MeasuresView, &TSeriesView::ZoomTo);
  // With the connection above this closes a ring, which ends only as long as ZoomTo does not emit
  // rangeChanged on each call, such as for a range already shown.
  connect(MeasuresView, &TSeriesView::rangeChanged, SeriesView, &TSeriesView::ZoomTo);
  connect(MeasuresView, &TSeriesView::readOut, ReadOutLabel, &QLabel::setText);
  connect(MeasuresView, &TSeriesView::readOutFull, ReadOutLabel, &QLabel::setToolTip);
  // The measures and the series write to the same ReadOutLabel, so both clear their read-out on a
  // change of tab; otherwise a value from a tab no longer shown would stay there.
  connect(Tabs, &QTabWidget::currentChanged, MeasuresView, &TSeriesView::ClearReadOut);
  connect(BothPassesBox, &QCheckBox::toggled, MeasuresView, &TSeriesView::ShowBothPasses);
  connect(ExportButton, &QPushButton::clicked, this, &TChartsWindow::ExportClick);
  connect(SeriesView, &TSeriesView::readOut, ReadOutLabel, &QLabel::setText);
  connect(SeriesView, &TSeriesView::readOutFull, ReadOutLabel, &QLabel::setToolTip);
  // The read-out speaks of the series only.
  connect(Tabs, &QTabWidget::currentChanged, SeriesView, &TSeriesView::ClearReadOut);
  connect(OpenButton, &QPushButton::clicked, this, &TChartsWindow::OpenClick);
  connect(CompareButton, &QPushButton::clicked, this, &TChartsWindow::CompareClick);
  connect(ClearCompareButton, &QPushButton::clicked, this, &TChartsWindow::ClearComparison);
  connect(ResetZoomButton, &QPushButton::clicked, ByTextView, &TByTextView::ResetZoom);
  // A label that does not wrap asks for the width of its whole text, so a long read-out could
  // widen the window. It is cut to the label's present width, taken as at least 100 pixels, and
  // the full text goes to the tool tip.
  ByTextView->readOut = [this](const QString& text) {
    ReadOutLabel->setText(ReadOutLabel->fontMetrics().elidedText(text, Qt::ElideRight, std::max(100, ReadOutLabel->width())));
    ReadOutLabel->setToolTip(text);
  };
  connect(BothPassesBox, &QCheckBox::toggled, SeriesView, &TSeriesView::ShowBothPasses);
  // The activated signal comes from the user's choice, not from changes made in code, so
  // FillRecent can refill the box without starting a load. Entry 0 is the prompt and carries no
  // stem.
  connect(RecentBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (index > 0) Load(RecentBox->itemData(index).toString());
  });
  // ChooseStem calls this member, so a function put in its place stands in for the dialog. It must
  // return an empty string for a cancelled choice, as getOpenFileName does.
  chooseSeriesFile = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Open results", QString(), "Series files (*-Series.txt);;All files (*)");
  };
  // These two calls need RecentBox, EmptyLabel and Tabs to exist, so they stay at the end.
  FillRecent();
  ShowEmpty("No results to show yet. Process some texts in the main window and press Charts, or open a series "
            "file (...-Series.txt) with Open.");
}

namespace {

// A QSettings can be neither copied nor moved; returning it unnamed builds it directly in the
// caller. Reading and writing through the same two names keeps RecentStems and Remember on the
// same store.
QSettings Settings() { return QSettings("Lexaret", "Lexaret"); }

}  // namespace

// A key never written gives an invalid QVariant, which turns into an empty list, so a first start
// needs no special case.
QStringList TChartsWindow::RecentStems() const { return Settings().value("charts/recent").toStringList(); }

// Rebuilds the box from the stored list. Entry 0 is always a prompt, so real sets begin at index
// 1, which the handler of activated counts on.
void TChartsWindow::FillRecent() {
  RecentBox->clear();
  RecentBox->addItem(RecentStems().isEmpty() ? "(none yet)" : "(choose a result set)");
  for (const QString& stem : RecentStems()) {
    // A set whose series has gone since (a temporary folder) is not offered.
    if (!QFileInfo::exists(stem + QString::fromStdU16String(kSeriesSuffix))) continue;
    // The text is the path in the platform's own form, for reading; the stem itself travels as the
    // item's data, and that is what Load receives.
    RecentBox->addItem(QDir::toNativeSeparators(QFileInfo(stem).absoluteFilePath()), stem);
  }
}

// Moves the stem to the front of the stored list without doubling it: with B, A stored,
// remembering A gives A, B. The list is then cut to kRecent entries, the oldest going first.
void TChartsWindow::Remember(const QString& stem) {
  QStringList recent = RecentStems();
  // Made absolute before the comparison, so that a relative and a full name of one set count as
  // the same entry, and the entry still holds when the program starts in another folder.
  const QString absolute = QFileInfo(stem).absoluteFilePath();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecent) recent.removeLast();
  // Must come before FillRecent, which reads the list back from the settings. QSettings objects of
  // one process see each other's changes at once, so no sync is needed between the two.
  Settings().setValue("charts/recent", recent);
  FillRecent();
}

// Keeps exactly one of the two visible: a non-empty text shows the label in place of the tabs, an
// empty one brings the tabs back.
void TChartsWindow::ShowEmpty(const QString& text) {
  EmptyLabel->setText(text);
  EmptyLabel->setVisible(!text.isEmpty());
  Tabs->setVisible(text.isEmpty());
}

// Returns the chosen path without the series suffix, or an empty string both for a cancelled
// dialog and for a name with another ending; only the second leaves a message. With a suffix of
// "-Series.txt", "out/kjv-Series.txt" gives "out/kjv".
QString TChartsWindow::ChooseStem() {
  const QString chosen = chooseSeriesFile(this);
  if (chosen.isEmpty()) return {};
  const QString suffix = QString::fromStdU16String(kSeriesSuffix);
  if (!chosen.endsWith(suffix, Qt::CaseInsensitive)) {
    Messages->setText(QString("\"%1\" is not a series file: its name does not end in \"%2\".")
                          .arg(QDir::toNativeSeparators(chosen), suffix));
    Messages->show();
    return {};
  }
  return chosen.left(chosen.size() - suffix.size());
}

void TChartsWindow::OpenClick() {
  const QString stem = ChooseStem();
  if (!stem.isEmpty()) Load(stem);
}

void TChartsWindow::CompareClick() {
  if (reading_) return;
  const QString stem = ChooseStem();
  // Asked a second time because the dialog runs its own event loop: a load may have begun while it
  // was open, and this read must not start inside that one.
  if (stem.isEmpty() || reading_) return;
  reading_ = true;
  Compare(stem);
  reading_ = false;
  // A load asked for meanwhile cancelled this read; now it is done.
  if (pendingStem_) {
    // Copied out before the reset, since Load takes its argument by reference and clears
    // pendingStem_ itself.
    const QString next = *pendingStem_;
    pendingStem_.reset();
    Load(next);
  }
}

// Reads another set's files into an object of its own and adds it to compared_ only when all reads
// have succeeded, so a failure leaves the comparison as it was. There is no return value: failures
// other than a cancelled read go to Messages, and ApplyFigure looks at the size of compared_.
void TChartsWindow::Compare(const QString& stem) {
  auto set = std::make_unique<TComparedSet>();
  set->stem = stem;
  const std::u16string base = stem.toStdU16String();
  try {
    cancelReading_ = false;
    set->series = ReadSeries(base + kSeriesSuffix);
    set->settings = RecordedSettingsOf(stem, set->series);
    set->averages = ReadAveragesFile(base + kAverageSuffix);
    // The per-text file is optional. Without it perText stays empty, and UpdatePerText passes over
    // this set while its curves are still drawn.
    if (QFileInfo::exists(QString::fromStdU16String(base + kPerTextSuffix))) {
      set->perText = ReadAveragesFile(base + kPerTextSuffix, 0);
    }
  } catch (const TError& error) {
    if (error.IsStop()) return;  // cancelled: nothing to say
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
    return;
  } catch (const std::bad_alloc&) {
    Messages->setText(QString("Not enough memory to read \"%1\".").arg(QDir::toNativeSeparators(stem)));
    Messages->show();
    return;
  }
  // Owned through a pointer, the set keeps its address when compared_ grows and moves its
  // elements.
  compared_.push_back(std::move(set));
  UpdateCurves();
  Tabs->setCurrentWidget(ByTextView);
}

// Drops the sets laid over this one and rebuilds the views from the window's own data, which stays
// loaded.
void TChartsWindow::ClearComparison() {
  compared_.clear();
  UpdateCurves();
}

// Gathers the curves of the window's own set first, then those of each compared set in the order
// they were added, and says in Messages which settings differ. It has to run after any change to
// series_, averages_, settings_, stem_ or compared_, and it ends by refreshing the per-text view
// as well.
void TChartsWindow::UpdateCurves() {
  // Declared outside the try so that the curves gathered before an error still reach SetCurves
  // below.
  std::vector<TTextCurve> curves;
  try {
    // Each set named with its lag, format and case in the legend: curves
    // of other settings are not comparable window for window.
    const auto label = [](const QString& stem, const TSeries& series, const TRecordedSettings& recorded) {
      std::string text = QFileInfo(stem).fileName().toStdString() + " (lag " + std::to_string(LagOfSeries(series));
      if (!recorded.format.empty()) text += ", " + recorded.format;
      if (!recorded.caseSensitive.empty()) text += ", " + CaseText(recorded);
      return text + ")";
    };
    curves = CurvesByText(series_, averages_, label(stem_, series_, settings_));
    // What differs between the sets; a setting a set does not record
    // (results of an earlier version) is not compared.
    bool lagDiffers = false, formatDiffers = false, caseDiffers = false, everyDiffers = false, measuresDiffer = false;
    // Output every from the series' first two lines (0: one line, not known).
    const auto everyOf = [](const TSeries& series) -> std::uint64_t {
      // With the first two lines at tokens 500 and 1000 this gives 500.
      return series.Size() >= 2 ? series.Line(1).token - series.Line(0).token : 0;
    };
    for (const auto& set : compared_) {
      std::vector<TTextCurve> more =
          CurvesByText(set->series, set->averages, label(set->stem, set->series, set->settings));
      curves.insert(curves.end(), more.begin(), more.end());
      lagDiffers = lagDiffers || LagOfSeries(set->series) != LagOfSeries(series_);
      formatDiffers = formatDiffers || (!set->settings.format.empty() && !settings_.format.empty() &&
                                        set->settings.format != settings_.format);
      caseDiffers = caseDiffers || (!set->settings.caseSensitive.empty() && !settings_.caseSensitive.empty() &&
                                    set->settings.caseSensitive != settings_.caseSensitive);
      // A 0 from everyOf means unknown, not a value, so it must be excluded on both sides;
      // otherwise a series of one line would count as different from every longer one.
      everyDiffers = everyDiffers || (everyOf(set->series) != 0 && everyOf(series_) != 0 &&
                                      everyOf(set->series) != everyOf(series_));
      measuresDiffer = measuresDiffer || (!set->settings.measures.empty() && !settings_.measures.empty() &&
                                          set->settings.measures != settings_.measures);
    }
    QStringList aspects;
    if (lagDiffers) aspects << "lag";
    if (everyDiffers) aspects << "output every";
    if (formatDiffers) aspects << "format";
    if (caseDiffers) aspects << "case";
    if (measuresDiffer) aspects << "measures";
    // Names only the aspects in which some set differs, for all sets alike. With lags 500 and 1000
    // and nothing else different, the parts read "kjv (lag 500)" and "asv (lag 1000)". A set that
    // does not record a differing aspect is listed with it as unknown.
    const auto describe = [&](const QString& stem, const TSeries& series, const TRecordedSettings& recorded) {
      QStringList parts;
      if (lagDiffers) parts << QString("lag %1").arg(LagOfSeries(series));
      if (everyDiffers) parts << (everyOf(series) == 0 ? QString("every unknown") : QString("every %1").arg(everyOf(series)));
      if (formatDiffers) parts << QString("format %1").arg(recorded.format.empty() ? "unknown" : recorded.format.c_str());
      if (caseDiffers) parts << (recorded.caseSensitive.empty() ? QString("case unknown") : CaseText(recorded).c_str());
      if (measuresDiffer) parts << QString("measures %1").arg(recorded.measures.empty() ? "unknown" : recorded.measures.c_str());
      return QFileInfo(stem).fileName() + " (" + parts.join(", ") + ")";
    };
    // Also serves as the mark of this message: when nothing differs any more, the line below hides
    // Messages only if it starts with these words, so an error shown by something else stays.
    const QString differ = "The compared results differ in ";
    if (aspects.isEmpty() && Messages->text().startsWith(differ)) Messages->hide();
    if (!aspects.isEmpty()) {
      QStringList sets{describe(stem_, series_, settings_)};
      for (const auto& set : compared_) sets << describe(set->stem, set->series, set->settings);
      // One aspect stands alone, two read "lag and format", and three read "lag, output every and
      // case".
      const QString listed = aspects.size() <= 2 ? aspects.join(" and ")
                                                 : aspects.mid(0, aspects.size() - 1).join(", ") + " and " + aspects.last();
      Messages->setText(differ + listed + ": " + sets.join(", ") +
                        ". Their curves differ for that reason too.");
      Messages->show();
    }
  } catch (const TError& error) {
    // A series read back from its file that changed since: the view shows
    // what could be found, the window says why.
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
  }
  // Reached after an error too, so the view never keeps the curves of an earlier comparison.
  ByTextView->SetCurves(std::move(curves));
  UpdatePerText();
}

// Builds one table of whole-text values for the window's own set and one for each compared set
// that has a per-text file. The own set is pushed first, which is why sets.back() in its block
// means that set.
void TChartsWindow::UpdatePerText() {
  std::vector<TPerTextSet> sets;
  try {
    if (!perText_.empty()) {
      sets.push_back(PerTextFromRows(perText_, QFileInfo(stem_).fileName().toStdString()));
      // Each text's windows in the measures series, which goes line for
      // line with the series: their mean and SD beside the whole text's value.
      if (measures_.Size() > 0) {
        // Begin and end start at 0, so a text for which no curve is found keeps an empty range of
        // windows rather than another text's.
        std::vector<std::size_t> begins(sets.back().rows.size(), 0), ends(sets.back().rows.size(), 0);
        // Called only for the row and line range of each text; the curves are not drawn, hence the
        // empty label.
        for (const TTextCurve& curve : CurvesByText(series_, averages_, "")) {
          // The row number comes from the averages while the vectors are sized by the per-text
          // rows, so a row past their end is passed over.
          if (curve.row < begins.size()) {
            begins[curve.row] = curve.begin;
            ends[curve.row] = curve.end;
          }
        }
        AddWindowSpread(sets.back(), measures_, begins, ends);
      }
    }
    for (const auto& set : compared_) {
      if (!set->perText.empty()) {
        sets.push_back(PerTextFromRows(set->perText, QFileInfo(set->stem).fileName().toStdString()));
      }
    }
  } catch (const TError& error) {
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
  }
  // Shown with the window's own per-text file; the compared sets' are
  // laid beside it.
  Tabs->setTabVisible(Tabs->indexOf(PerTextView), !perText_.empty());
  PerTextView->SetSets(std::move(sets));
}

void TChartsWindow::Load(const QString& stem) {
  // One read at a time: a request that comes while a series is read (the
  // main window's Charts pressed meanwhile) cancels that read and is done
  // once it has unwound, never inside it.
  if (reading_) {
    pendingStem_ = stem;
    cancelReading_ = true;
    return;
  }
  std::optional<QString> next = stem;
  // Only the latest request survives, as pendingStem_ holds one stem: if B and then C are asked
  // for while A is read, C is loaded next and B never is. The loop, rather than a nested call,
  // takes it up after LoadNow has returned.
  while (next) {
    const QString now = *next;
    // Cleared before the read, so that a stem found there afterwards can only have come in during
    // it.
    pendingStem_.reset();
    reading_ = true;
    LoadNow(now);
    reading_ = false;
    next = pendingStem_;
  }
}

// Empties everything, reads, then fills everything. Called from Load alone, which holds reading_
// set around it. The sets in compared_ are kept, and UpdateCurves lays them over the new results.
void TChartsWindow::LoadNow(const QString& stem) {
  series_ = {};
  measures_ = {};
  distributions_.clear();
  averages_.clear();
  perText_.clear();
  stem_ = stem;
  // Requests can come in while the files are read, so the window may also be painted then. The
  // views are therefore given the emptied data before the read starts, not left with what they
  // knew of the former set.
  SeriesView->SetData(&series_, {});
  MeasuresView->SetData(&measures_, {});
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), false);
  Tabs->setTabVisible(Tabs->indexOf(PerTextView), false);
  PerTextView->SetSets({});
  ByTextView->SetCurves({});
  DistributionView->SetData(&distributions_);
  FillTable(AveragesTable, {});
  FillTable(MeasureMeansTable, {});
  Messages->hide();
  setWindowTitle("Charts - " + QFileInfo(stem).fileName());  // the settings, once the series is read
  // A cancel left from an earlier read would stop this one at once, so the flag is lowered just
  // before it is passed on.
  cancelReading_ = false;
  TResultSet set = LoadResultSet(this, stem, cancelReading_);
  // Done before the check of set.instead: a set whose series was found enters the recent list even
  // when a text is shown in place of its charts.
  if (set.seriesFound) Remember(stem);
  ShowEmpty(set.instead);
  // From here back the members stay as emptied above, with the hint in place of the tabs.
  if (!set.instead.isEmpty()) return;
  series_ = std::move(set.series);
  measures_ = std::move(set.measures);
  distributions_ = std::move(set.distributions);
  averages_ = std::move(set.averages);
  perText_ = std::move(set.perText);
  settings_ = set.settings;
  Messages->setText(set.problems.join("\n"));
  Messages->setVisible(!set.problems.isEmpty());
  // Where one text ends and the next begins is known from the averages alone. Without them the
  // series is drawn with no boundaries and a first pass end of 0.
  const std::vector<TBoundary> boundaries =
      averages_.empty() ? std::vector<TBoundary>{} : BoundariesFromAverages(averages_);
  const std::uint64_t firstPassEnd = averages_.empty() ? 0 : FirstPassEnd(averages_);
  SeriesView->SetData(&series_, boundaries, firstPassEnd);
  const std::string settings = SettingsOfSeries(series_, settings_);
  if (!settings.empty()) {
    setWindowTitle("Charts - " + QFileInfo(stem).fileName() + " (" + QString::fromStdString(settings) + ")");
  }
  ExportTitle->setText(QFileInfo(stem).fileName() +
                       (settings.empty() ? QString() : " (" + QString::fromStdString(settings) + ")"));
  UpdateCurves();
  DistributionView->SetData(&distributions_);
  FillTable(AveragesTable, averages_);
  MeasuresView->SetData(&measures_, boundaries, firstPassEnd);
  // The number of panels is known only once the data is set, so the height that makes the tab
  // scroll is asked for after SetData.
  MeasuresView->setMinimumHeight(MeasuresView->PanelsHeight());
  FillTable(MeasureMeansTable, set.measureMeans);
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), set.hasMeasures);
  // Comes last because a title kept with the figure must win over the default title set above, and
  // its names for the texts apply to the curves UpdateCurves has set.
  RestoreFigureLook();
}

void TChartsWindow::RestoreFigureLook() {
  // The look of the set's last figure (its size, letters, lines, legend,
  // title and names in the legend), kept beside it by the last export.
  for (TValueRange& range : FigureRanges) range = {};  // another set's are not this one's
  const std::u16string name = stem_.toStdU16String() + kFigureSettingsSuffix;
  if (stem_.isEmpty() || !FileExists(name)) return;
  try {
    // Read completely before the first control is touched, so a file that cannot be read leaves
    // the controls as they are.
    const TFigureSettings figure = ReadFigureSettingsFile(name);
    ExportSize->SetLook(figure.look);
    ExportSize->Dpi->setValue(figure.dpi);
    PatternsBox->setChecked(figure.look.patterns);
    LegendBox->setCurrentIndex(static_cast<int>(figure.look.legend));
    if (figure.titleGiven) ExportTitle->setText(QString::fromStdString(figure.title));
    for (const auto& [text, label] : figure.labels) ByTextView->SetLabel(text, label);
    for (int k = 0; k < 3; ++k) FigureRanges[k] = figure.ranges[k];
  } catch (const TError& error) {
    // Added below the text already there, so the problems LoadNow reported for the same set are
    // not lost.
    Messages->setText((Messages->text().isEmpty() ? QString() : Messages->text() + "\n") +
                      QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
  }
}

// Takes row 0 as the header, so five rows give a table of four. No rows give an empty table, which
// is how LoadNow clears the old one.
void TChartsWindow::FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows) {
  // Removes the cells and headers but not the dimensions, hence the two counts set next; they must
  // precede setItem, which needs the cell to exist. The table owns the items it is given.
  table->clear();
  table->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
  table->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows.front().size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const QString text = QString::fromStdString(rows[r][c]);
      if (r == 0) {
        table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(text));
      } else {
        table->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(text));
      }
    }
  }
  table->resizeColumnsToContents();
}

// Sets the pattern and legend choices, then passes the look through ExportSize, which holds the
// figure's size controls.
TFigureLook TChartsWindow::FigureLook() const {
  TFigureLook look;
  look.patterns = PatternsBox->isChecked();
  // A combo box without a selection reports -1, which is no legend place; it is taken as the first
  // entry.
  look.legend = static_cast<TLegendPlace>(std::max(0, LegendBox->currentIndex()));
  return ExportSize->Look(look);
}

namespace {

// Puts `bytes` in place of `name` whole (written aside, then renamed): an
// earlier file the window wrote there is replaced; a folder, a link or a
// special file there is the user's and stays, and so does a run's result
// file unless `resultFile` (the window's own figure settings are one).
void PutInPlace(const std::u16string& name, std::string_view bytes, bool resultFile) {
  // All refusals come before anything is written, so a throw here leaves the folder as it was.
  const TEntry there = ExamineEntry(name);
  if (there.kind == TEntryKind::kFolder) throw TError::CannotCreate(name, kReasonFolderInTheWay);
  if (there.kind == TEntryKind::kOther) throw TError::CannotCreate(name, kReasonLinkInTheWay);
  if (there.kind == TEntryKind::kRegularFile && !resultFile && IsAResultFile(name)) {
    throw TError::CannotCreate(name, "It is a result file of a run, which a figure does not replace");
  }
  // If Write throws, Commit is not reached and the file under this name keeps its earlier content.
  TReplacingFile file(name);
  file.Write(bytes);
  file.Commit();
}

}  // namespace

// Records the window's state as settings that ApplyFigure can take back. The view names must agree
// in both, and in both "series" is what remains when no other view matches.
TFigureSettings TChartsWindow::CurrentFigure() const {
  TFigureSettings figure;
  const QWidget* tab = Tabs->currentWidget();
  figure.view = tab == ByTextView ? "bytext" : tab == DistributionView ? "distributions" : tab == MeasuresTab ? "measures"
                : tab == PerTextView ? "pertext" : "series";
  figure.look = FigureLook();
  figure.dpi = ExportSize->DotsPerInch();
  figure.title = ExportTitle->text().trimmed().toStdString();
  // Set even for an empty title, so that a figure deliberately without one is told apart from
  // settings that say nothing about it.
  figure.titleGiven = true;
  const std::vector<TTextCurve> shown = ByTextView->ShownCurves();
  // Names are listed only when some curve is hidden. An empty list therefore means no selection
  // was made, and ApplyFigure then leaves the check marks alone.
  if (shown.size() != ByTextView->Curves().size()) {
    for (const TTextCurve& curve : shown) figure.texts.push_back(curve.name);
  }
  for (const auto& [name, label] : ByTextView->Labels()) figure.labels.emplace_back(name, label);
  for (const auto& set : compared_) figure.compare.push_back(set->stem.toStdString());
  figure.smoothing = static_cast<std::uint64_t>(ByTextView->Smoothing->value());
  if (figure.view == "bytext") {
    figure.from = ByTextView->From();
    figure.to = ByTextView->To();
  } else if (figure.view == "series" || figure.view == "measures") {
    // Read from the series view for the measures too, since the two are kept at the same range.
    figure.from = SeriesView->From();
    figure.to = SeriesView->To();
  }
  figure.perTextMeasure = PerTextView->Measure->currentText().toStdString();
  figure.sorted = PerTextView->Sorted->isChecked();
  figure.data = DataBox->isChecked();
  for (int k = 0; k < 3; ++k) figure.ranges[k] = FigureRanges[k];
  return figure;
}

// Puts the window into the state a figure was made in, for results already loaded. On false, error
// says what these results lack, and the steps done before that point remain in effect. The order
// matters: compared sets bring texts, texts must exist before they are chosen, and the zoom comes
// after the curves.
bool TChartsWindow::ApplyFigure(const TFigureSettings& figure, std::string& error) {
  QWidget* tab = figure.view == "bytext"          ? static_cast<QWidget*>(ByTextView)
                 : figure.view == "distributions" ? static_cast<QWidget*>(DistributionView)
                 : figure.view == "measures"      ? MeasuresTab
                 : figure.view == "pertext"       ? static_cast<QWidget*>(PerTextView)
                                                  : static_cast<QWidget*>(SeriesView);
  // Only the measures and per-text tabs are ever hidden here, so the error has just those two
  // cases.
  if (!Tabs->isTabVisible(Tabs->indexOf(tab))) {
    error = figure.view == "measures" ? "these results have no measures along the text (no -Measures.txt)"
                                      : "these results have no per-text file (no -PerText.txt)";
    return false;
  }
  // The sets laid over this one first: the texts and their names below
  // may be theirs.
  if (!figure.compare.empty()) {
    ClearComparison();
    for (const std::string& stem : figure.compare) {
      const std::size_t before = compared_.size();
      Compare(QString::fromStdString(stem));
      // Compare reports through Messages only; a compared_ that has not grown is the sign that the
      // set could not be read.
      if (compared_.size() == before) {
        error = "cannot compare with \"" + stem + "\": " + Messages->text().toStdString();
        return false;
      }
    }
  }
  // CurrentFigure records this measure whatever the view, so it is checked for a per-text figure
  // only. A figure of another view must not fail over it.
  if (!figure.perTextMeasure.empty() && figure.view == "pertext") {
    const int k = PerTextView->Measure->findText(QString::fromStdString(figure.perTextMeasure));
    if (k < 0) {
      error = "these results have no per-text measure \"" + figure.perTextMeasure + "\"";
      return false;
    }
    PerTextView->Measure->setCurrentIndex(k);
  }
  if (!figure.texts.empty()) {
    QListWidget* list = ByTextView->List;
    // Row k of the list stands for curve k, and the bounds below keep to the shorter of the two.
    std::vector<bool> chosen(static_cast<std::size_t>(list->count()), false);
    for (const std::string& name : figure.texts) {
      bool found = false;
      for (std::size_t k = 0; k < ByTextView->Curves().size() && k < chosen.size(); ++k) {
        // The search goes on after a match, so when two sets hold a text of the same name both
        // curves are chosen.
        if (ByTextView->Curves()[k].name == name) chosen[k] = found = true;
      }
      if (!found) {
        error = "these results have no text named \"" + name + "\"";
        return false;
      }
    }
    // Applied after all names have been found, so an unknown name leaves the check marks
    // untouched.
    for (int k = 0; k < list->count(); ++k) list->item(k)->setCheckState(chosen[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
  }
  for (const auto& [name, label] : figure.labels) ByTextView->SetLabel(name, label);
  // Limited before the cast, as the setting has 64 bits and the control takes an int: 5000000000
  // becomes 100000000 instead of wrapping to 705032704.
  ByTextView->Smoothing->setValue(static_cast<int>(std::min<std::uint64_t>(figure.smoothing, 100000000)));
  PerTextView->Sorted->setChecked(figure.sorted);
  DataBox->setChecked(figure.data);
  for (int k = 0; k < 3; ++k) FigureRanges[k] = figure.ranges[k];
  Tabs->setCurrentWidget(tab);
  TFigureLook look = figure.look;
  ExportSize->SetLook(look);
  ExportSize->Dpi->setValue(figure.dpi);
  PatternsBox->setChecked(look.patterns);
  LegendBox->setCurrentIndex(static_cast<int>(look.legend));
  if (figure.titleGiven) ExportTitle->setText(QString::fromStdString(figure.title));
  // NaN means a bound that was not given. One bound alone is enough: with only an end of 50000,
  // the start stays where the view has it.
  if (!std::isnan(figure.from) || !std::isnan(figure.to)) {
    if (figure.view == "bytext") {
      ByTextView->ZoomTo(std::isnan(figure.from) ? ByTextView->From() : figure.from,
                         std::isnan(figure.to) ? ByTextView->To() : figure.to);
    } else {
      SeriesView->ZoomTo(std::isnan(figure.from) ? SeriesView->From() : figure.from,
                         std::isnan(figure.to) ? SeriesView->To() : figure.to);
    }
  }
  return true;
}

// Lays out the current tab as a scene, draws it to bytes, puts the file in place, then writes the
// optional data and settings. False means the figure or its requested data could not be written;
// settings that could not be kept leave a message but still return true.
bool TChartsWindow::Export(const QString& path, bool keepSettings) {
  // Laid out for the figure's physical size and letters (charts/Figure.h):
  // the same layout in every format and at every resolution. The title's
  // band comes out of the height.
  const TFigureLook look = FigureLook();
  const TFigureFrame frame = FrameOf(look);
  const std::string title = ExportTitle->text().trimmed().toStdString();
  const double band = TitleBand(title, frame.width);
  // Checked before any layout, with the title's band counted, so that a view is never asked for a
  // scene smaller than kSmallestScene.
  const std::string tooSmall = TooSmallFor(look, kSmallestScene, band);
  if (!tooSmall.empty()) {
    Messages->setText(QString::fromStdString(tooSmall));
    Messages->show();
    return false;
  }
  const double width = frame.width, height = frame.height - band;
  TScene scene;
  try {
    scene = Tabs->currentWidget() == DistributionView ? DistributionView->Scene(width, height)
            : Tabs->currentWidget() == ByTextView
                ? ByTextView->Scene(width, height,
                                    TByTextLook{look.patterns, look.legend, {FigureRanges[0], FigureRanges[1], FigureRanges[2]}})
            : Tabs->currentWidget() == MeasuresTab    ? MeasuresView->Scene(width, height)
            : Tabs->currentWidget() == PerTextView    ? PerTextView->Scene(width, height)
                                                      : SeriesView->Scene(width, height, {FigureRanges[0], FigureRanges[1], FigureRanges[2]});
  } catch (const TError& error) {
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
    return false;
  }
  scene = WithTitle(scene, title, band);
  // A figure of many measures may have grown taller than asked for, to
  // hold its panels: its page grows with it, and the window says so.
  TFigureLook drawn = look;
  // Turns the scene's height into centimetres by way of points and inches: 600 units at 0.75
  // points each are 450 points, at 72 to the inch 6.25 inches, or 15.875 cm. The larger of this
  // and the height asked for is used.
  drawn.heightCm = std::max(look.heightCm, scene.height * frame.pointsPerUnit / kPointsPerInch * kCmPerInch);
  // The margin of 0.01 cm keeps mere rounding in the conversion from announcing a taller figure.
  if (drawn.heightCm > look.heightCm + 0.01) {
    Messages->setText(QString("The figure is %1 cm high, not %2, to hold its %3 panels.")
                          .arg(drawn.heightCm, 0, 'f', 1)
                          .arg(look.heightCm, 0, 'f', 1)
                          .arg((Tabs->currentWidget() == MeasuresTab ? Measures() : Series()).Names().size()));
    Messages->show();
  }
  // Given the look with the final height, so it follows the growth above and precedes the drawing,
  // whichever format is chosen.
  SetLineWidths(scene, drawn);
  // Drawn in memory, then written aside and put in place whole: a failed
  // export leaves an earlier file as it was, and nothing is written through
  // a link.
  QByteArray bytes;
  bool drawnOk = true;
  const int dpi = ExportSize->DotsPerInch();
  // The name's ending picks the format without regard to case; a name with neither of the two
  // endings gets PNG data.
  if (path.endsWith(".pdf", Qt::CaseInsensitive)) {
    // Qt's own PDF writer: the figure as vectors and text on a page of
    // exactly its size, not the nearest paper's.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(dpi);
    // Without margins the painter's origin is the corner of the page, so the scene fills it from
    // edge to edge.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The look is in centimetres and the page in millimetres: 16 cm becomes 160.
    pdf.setPageSize(QPageSize(QSizeF(drawn.widthCm * 10, drawn.heightCm * 10), QPageSize::Millimeter, QString(),
                              QPageSize::ExactMatch));
    QPainter painter;
    drawnOk = painter.begin(&pdf);
    if (drawnOk) {
      // Device dots per scene unit: at 0.75 points a unit and 300 dots per inch, 0.75 * 300 / 72 =
      // 3.125.
      const double scale = frame.pointsPerUnit * pdf.resolution() / kPointsPerInch;
      painter.scale(scale, scale);
      PaintScene(painter, scene);
      // Ending the painter completes the document in the buffer, so it has to happen before bytes
      // is used, and its failure counts as a failed drawing.
      drawnOk = painter.end();
    }
  } else if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    bytes = QByteArray::fromStdString(FigureToSvg(scene, drawn));
  } else {
    QImage image(PixelsOf(drawn.widthCm, dpi), PixelsOf(drawn.heightCm, dpi), QImage::Format_RGB32);
    // A QImage that could not be allocated is null rather than throwing, and painting on it would
    // do nothing.
    drawnOk = !image.isNull();
    if (drawnOk) {
      // A new QImage holds undefined pixels, so the background has to be filled before the scene
      // is painted.
      image.fill(Qt::white);
      // PNG keeps its resolution in dots per metre, an inch being 0.0254 m. The added 0.5 rounds
      // to the nearest: 96 dots per inch give 3779.53, stored as 3780.
      image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
      image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      // Scaled from the whole pixels the image really has, each direction by itself, so the scene
      // reaches both edges exactly although the pixel counts were rounded.
      painter.scale(image.width() / scene.width, image.height() / scene.height);
      PaintScene(painter, scene);
      painter.end();
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      drawnOk = image.save(&buffer, "PNG");
    }
  }
  const std::u16string name = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdU16String();
  if (!drawnOk) {
    Messages->setText(QString("Cannot draw the figure for file \"%1\": not enough memory for its size.")
                          .arg(QString::fromStdU16String(name)));
    Messages->show();
    return false;
  }
  try {
    PutInPlace(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), false);
  } catch (const TError& error) {
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
    return false;
  }
  // The values it plots beside it, for those who draw it again elsewhere.
  if (DataBox->isChecked()) {
    const QFileInfo info(path);
    // completeBaseName drops only the last ending: "kjv.v2.png" gives "kjv.v2.tsv", not "kjv.tsv".
    const QString dataPath = info.dir().filePath(info.completeBaseName() + ".tsv");
    const QWidget* tab = Tabs->currentWidget();
    // Follows the tab being exported. The curves, series and measures are written for the range in
    // view; the distributions are passed whole.
    const std::vector<std::string> lines =
        tab == ByTextView         ? ByTextData(ByTextView->LabelledShown(), ByTextView->From(), ByTextView->To(),
                                               static_cast<std::uint64_t>(ByTextView->Smoothing->value()))
        : tab == DistributionView ? DistributionData(distributions_)
        : tab == PerTextView      ? PerTextData(PerTextView->Sets(), PerTextView->Measure->currentText().toStdString())
        : tab == MeasuresTab      ? SeriesData(measures_, MeasuresView->From(), MeasuresView->To())
                                  : SeriesData(series_, SeriesView->From(), SeriesView->To());
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    try {
      PutInPlace(QDir::toNativeSeparators(QFileInfo(dataPath).absoluteFilePath()).toStdU16String(), text, false);
    } catch (const TError& error) {
      // The figure stays in place although the result is false, and the message tells the two
      // apart.
      Messages->setText("The figure is written, but not its data: " + QString::fromStdString(ErrorForDisplay(error)));
      Messages->show();
      return false;
    }
  }
  // What made it, beside the results, so that it can be made again (the
  // window takes its look back; lexaret-figure draws it anew).
  if (keepSettings && !stem_.isEmpty()) {
    try {
      // Its own earlier file is a result file, which it replaces.
      std::string text = "\xEF\xBB\xBF";
      // Stored under the name RestoreFigureLook looks for, so the next load of this stem brings
      // the look back.
      for (const std::string& line : FigureSettingsLines(CurrentFigure())) text += line + "\r\n";
      PutInPlace(stem_.toStdU16String() + kFigureSettingsSuffix, text, true);
    } catch (const TError& error) {
      Messages->setText("The figure is written, but its settings could not be kept beside the results: " +
                        QString::fromStdString(ErrorForDisplay(error)));
      Messages->show();
    }
  }
  return true;
}

QString TChartsWindow::AboutText() {
  // The documentation beside the program where a package put it there.
  const QString html = QDir(QApplication::applicationDirPath()).filePath("documentation.html");
  // The path appears twice, in two forms: encoded as a URL in the link, and HTML-escaped in the
  // visible text, where a folder name with & or < would otherwise be read as markup.
  const QString where = QFileInfo::exists(html)
                            ? QString("The documentation: <a href=\"%1\">%2</a>.")
                                  .arg(QUrl::fromLocalFile(html).toString(), QDir::toNativeSeparators(html).toHtmlEscaped())
                            : QString("The documentation is in the docs folder of Lexaret's sources.");
  // Both values are filled in by one call of arg, in a single pass, so a percent sign followed by
  // a digit in the path is not taken for a place to fill.
  return QString("<p><b>Lexaret %1</b>: types, hapax legomena, entropy and lexical diversity along the text.</p>"
                 "<p>To cite: Lexaret, version %1. Each run records its settings (format, case, lag, output every, "
                 "measures and the options that repeat it) beside its results in STEM-Settings.txt.</p><p>%2</p>")
      .arg(LEXARET_VERSION, where);
}

QString TChartsWindow::DefaultExportName() const {
  // "kjv-bytext.png" beside the results: the stem and the view.
  const QString view = Tabs->currentWidget() == DistributionView ? "distributions"
                       : Tabs->currentWidget() == ByTextView     ? "bytext"
                       : Tabs->currentWidget() == MeasuresTab    ? "measures"
                       : Tabs->currentWidget() == PerTextView    ? "pertext"
                                                                 : "series";
  // With nothing loaded there is no folder to suggest, so the bare view name is offered.
  if (stem_.isEmpty()) return view + ".png";
  return stem_ + "-" + view + ".png";
}

void TChartsWindow::ExportClick() {
  const QString path =
      QFileDialog::getSaveFileName(this, "Export chart", DefaultExportName(),
                                   "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
  // An empty path is a cancelled dialog. The result of Export is not needed here, as it reports
  // its failures in Messages.
  if (!path.isEmpty()) Export(path);
}

}  // namespace lexaret
