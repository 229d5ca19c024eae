// The Charts window: a run's result files as pictures, a tab a view. Along
// the text (SeriesView.h), by text (ByTextView.h), the distributions
// (DistributionView.h), the averages per file as a table, and the measures
// when the run computed them. The files are read by the loader
// (ResultLoader.h); the chart in view is exported as PNG or SVG at a chosen
// size. The data and the layout are the core's (charts/); this is the shell
// that shows them.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "charts/ByText.h"
#include "charts/ChartScene.h"
#include "charts/FigureSettings.h"
#include "charts/ResultFiles.h"
#include "ui/ByTextView.h"
#include "ui/PerTextView.h"
#include "ui/DistributionView.h"
#include "ui/ExportSize.h"
#include "ui/ResultLoader.h"
#include "ui/SeriesView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QRubberBand;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace lexaret {

class TChartsWindow : public QWidget {
  Q_OBJECT

 public:
  TChartsWindow();
  // Reads the result files of `stem` (as the run names them); what cannot
  // be read is said in the window, naming the file and line. A stem with no
  // series file shows how to get results. The stem goes to the front of the
  // recent result sets.
  void Load(const QString& stem);
  // Opens the result set of a series file the user chooses.
  void OpenClick();
  // Lays the texts of another result set, chosen by its series file, over
  // those of this one in the "By text" view; Clear takes them away again.
  void CompareClick();
  void ClearComparison();
  // The result sets opened last, newest first (kept between sessions).
  QStringList RecentStems() const;
  static constexpr int kRecent = 8;
  // Set (by the progress dialog's Cancel, or a test) to stop reading a
  // series: the window then shows no results.
  bool cancelReading_ = false;
  // Asks for a series file; empty when cancelled. Tests replace it.
  std::function<QString(QWidget* parent)> chooseSeriesFile;
  // Writes the chart of the tab in view as a figure of the chosen size and
  // letters: PNG, or SVG or PDF for a name ending in ".svg" or ".pdf".
  // False, with the reason in the window (a figure too small for its
  // letters, a file that cannot be written), on failure.
  // With `keepSettings`, what made it is kept beside the results
  // (STEM-Figure.txt).
  bool Export(const QString& path, bool keepSettings = true);
  // The export dialog's suggestion: the stem and the view, as PNG.
  QString DefaultExportName() const;
  // What About says: the version to cite, where the settings of a run are
  // recorded, and where the documentation is.
  static QString AboutText();

  const TSeries& Series() const { return series_; }
  const TSeries& Measures() const { return measures_; }
  const std::vector<TDistribution>& Distributions() const { return distributions_; }

  QLabel* Messages;
  QLabel* EmptyLabel;  // shown while there are no results
  QPushButton* OpenButton;
  QComboBox* RecentBox;
  QCheckBox* BothPassesBox;
  QLabel* ReadOutLabel;
  QTabWidget* Tabs;
  TSeriesView* SeriesView;
  TDistributionView* DistributionView;
  TByTextView* ByTextView;
  TPerTextView* PerTextView;  // a tab of its own when the set has a per-text file
  // The chosen measures along the text, when a measures file sits beside
  // the series, and their per-file means.
  QWidget* MeasuresTab;
  TSeriesView* MeasuresView;
  QTableWidget* MeasureMeansTable;
  QPushButton* CompareButton;
  QPushButton* ClearCompareButton;
  QPushButton* AboutButton;
  QTableWidget* AveragesTable;
  QPushButton* ResetZoomButton;
  QPushButton* ExportButton;
  // Above the exported figure; filled with the set's stem and settings as
  // a set is opened, and the user's to change.
  QLineEdit* ExportTitle;
  // The figure's size, letters and lines, and its resolution as a PNG.
  TExportSize* ExportSize;
  QSpinBox* ExportDpi;
  QComboBox* LegendBox;   // TLegendPlace's order
  QCheckBox* PatternsBox; // curves by pattern and marker as well as colour
  QCheckBox* DataBox;     // the plotted values beside the figure, as FIGURE.tsv
  // The figure an export makes, from the controls.
  TFigureLook FigureLook() const;
  // Its value axes of types, hapax and entropy, where its settings fix them
  // (STEM-Figure.txt, lexaret-figure --range).
  TValueRange FigureRanges[3];
  // Everything the figure in view is made of (charts/FigureSettings.h):
  // the view, its look, title, texts, names in the legend and range.
  TFigureSettings CurrentFigure() const;
  // The window set to draw `figure`: its view, look, texts and range.
  // False, saying why in `error`, for a view or text these results lack.
  bool ApplyFigure(const TFigureSettings& figure, std::string& error);

 private:
  void ExportClick();
  // The series read by the loader; Cancel or cancelReading_ stop it.
  TSeries ReadSeries(const std::u16string& name, bool measures = false) {
    return ReadSeriesInBackground(this, name, measures, cancelReading_);
  }
  void LoadNow(const QString& stem);
  void Compare(const QString& stem);
  // A series is being read (its loop runs): Load waits its turn.
  bool reading_ = false;
  std::optional<QString> pendingStem_;
  // The stem of a series file the user chooses; empty (said why) if none.
  QString ChooseStem();
  void FillRecent();
  void Remember(const QString& stem);
  // Rows of fields, the header first, as a table.
  static void FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows);
  // `text` instead of the charts, or the charts when it is empty.
  void ShowEmpty(const QString& text);

  // The curves of this set and of the sets compared with it.
  void UpdateCurves();
  // The look of the set's last exported figure, from its settings file.
  void RestoreFigureLook();

  TSeries series_;
  TSeries measures_;
  std::vector<TDistribution> distributions_;
  std::vector<std::vector<std::string>> averages_;
  QString stem_;
  TRecordedSettings settings_;  // what the settings file says of the set, where it speaks of it
  struct TComparedSet {
    QString stem;
    TRecordedSettings settings;
    TSeries series;
    std::vector<std::vector<std::string>> averages;
    std::vector<std::vector<std::string>> perText;  // empty without a per-text file
  };
  std::vector<std::vector<std::string>> perText_;  // the set's per-text file, when it has one
  void UpdatePerText();
  std::vector<std::unique_ptr<TComparedSet>> compared_;  // each keeps its place: curves point into it
};

}  // namespace lexaret
