// The series along the text (or the measures along it): stacked charts on
// one token axis with the files' boundaries, zoomed by the wheel or a band
// dragged along the axis, with a crosshair that reads out the nearest
// window. The layout is the core's (charts/); this paints it.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "charts/ChartScene.h"
#include "charts/Series.h"
#include "ui/ScenePainting.h"

class QPainter;
class QRubberBand;

namespace lexaret {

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
  // As a figure draws it: `fixed` its first panels' value axes.
  TScene Scene(double width, double height, const std::vector<TValueRange>& fixed) const;
  // The read-out of the window nearest to the token at `x` (pixels).
  // "Tokens 1,234 in a.txt   types 27 ..." for the window nearest the
  // pixel column x: values with a digit more than their axis shows; with
  // `full`, every value to the files' 15 digits instead.
  QString ReadOut(int x, bool full = false);

 signals:
  void readOut(const QString& text);
  // The same at full precision, for a tooltip.
  void readOutFull(const QString& text);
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

}  // namespace lexaret
