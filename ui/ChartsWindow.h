// The Charts window: a run's result files as pictures. Along the text, the
// three measures in stacked charts on one token axis with the files'
// boundaries; the three distributions as bar charts; the averages per file
// as a table. The series zooms with the wheel and with a band dragged along
// the axis, a crosshair reads out the nearest window, and the chart in view
// is exported as PNG or SVG at a chosen size. The data and the layout are
// the core's (charts/); this is the shell that paints them.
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
#include "charts/ResultFiles.h"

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

// Paints a scene at its own size.
void PaintScene(QPainter& painter, const TScene& scene);

class TSeriesView : public QWidget {
  Q_OBJECT

 public:
  explicit TSeriesView(QWidget* parent);
  // The series, its files' boundaries and the last token of its first pass
  // (0: unknown, the whole series is the view).
  void SetData(const TSeries* series, std::vector<TBoundary> boundaries, std::uint64_t firstPassEnd = 0);
  // The first pass alone (the default) or both passes and the windows across
  // their join; the view starts anew.
  void ShowBothPasses(bool both);
  // The whole of what is shown: the first pass or the whole series.
  void ResetZoom();
  // The crosshair and the line under the charts go: they spoke of another
  // view or another series.
  void ClearReadOut();
  // The visible token range.
  double From() const { return from_; }
  double To() const { return to_; }
  void ZoomTo(double from, double to);
  // The lowest height that gives each panel room enough.
  int PanelsHeight() const;
  TScene Scene(double width, double height) const;
  // The read-out of the window nearest to the token at `x` (pixels).
  QString ReadOut(int x) const;

 signals:
  void readOut(const QString& text);
  // The visible token range changed (zoom, reset, new data).
  void rangeChanged(double from, double to);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double TokenAt(double x) const;
  // The scene for the widget's own size, laid out again only when the
  // range, the size or the data change: moving the crosshair over ten
  // million points then costs a repaint, not a pass over them.
  const TScene& ViewScene();

  const TSeries* data_ = nullptr;
  TScene viewScene_;
  bool viewSceneValid_ = false;
  std::vector<TBoundary> boundaries_;
  std::uint64_t firstPassEnd_ = 0;
  bool bothPasses_ = false;
  double from_ = 0, to_ = 1;
  int crosshair_ = -1;
  QRubberBand* band_;
  int bandStart_ = -1;
};

class TDistributionView : public QWidget {
 public:
  explicit TDistributionView(QWidget* parent) : QWidget(parent) {}
  void SetData(const std::vector<TDistribution>* data) {
    data_ = data;
    update();
  }
  TScene Scene(double width, double height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<TDistribution>* data_ = nullptr;
};

// Each text's own curve from its first token, for several texts and runs.
class TByTextView : public QWidget {
 public:
  explicit TByTextView(QWidget* parent);
  void SetCurves(std::vector<TTextCurve> curves);
  const std::vector<TTextCurve>& Curves() const { return curves_; }
  void ResetZoom();
  double From() const { return from_; }
  double To() const { return to_; }
  TScene Scene(double width, double height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<TTextCurve> curves_;
  double from_ = 0, to_ = 1;
  // Laid out again only when the range, the size or the curves change.
  TScene viewScene_;
  bool viewSceneValid_ = false;
};

// Why a measures file is not the series' own (another run's, left by a
// later run without measures): its lines or token numbers differ, or it is
// older; empty when it belongs.
QString MeasuresMismatch(const TSeries& measures, const TSeries& series, const QDateTime& measuresTime,
                         const QDateTime& seriesTime);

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
  // Writes the chart of the tab in view at the chosen size: PNG, or SVG for
  // a name ending in ".svg". False, with the reason in the window, on failure.
  bool Export(const QString& path);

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
  // The chosen measures along the text, when a measures file sits beside
  // the series, and their per-file means.
  QWidget* MeasuresTab;
  TSeriesView* MeasuresView;
  QTableWidget* MeasureMeansTable;
  QPushButton* CompareButton;
  QPushButton* ClearCompareButton;
  QTableWidget* AveragesTable;
  QPushButton* ResetZoomButton;
  QPushButton* ExportButton;
  QSpinBox* ExportWidth;
  QSpinBox* ExportHeight;

 private:
  void ExportClick();
  // The series read on a worker thread, the window drawn meanwhile, with a
  // progress bar and Cancel (TError::Stopped); throws what the reading does.
  TSeries ReadSeriesInBackground(const std::u16string& name, bool measures = false);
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

  TSeries series_;
  TSeries measures_;
  std::vector<TDistribution> distributions_;
  std::vector<std::vector<std::string>> averages_;
  QString stem_;
  struct TComparedSet {
    QString stem;
    TSeries series;
    std::vector<std::vector<std::string>> averages;
  };
  std::vector<std::unique_ptr<TComparedSet>> compared_;  // each keeps its place: curves point into it
};

}  // namespace lexaret
