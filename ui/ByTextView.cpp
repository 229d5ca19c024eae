#include "ui/ByTextView.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/ScenePainting.h"

namespace lexaret {

TByTextView::TByTextView(QWidget* parent) : QWidget(parent) { setMinimumSize(400, 300); }

void TByTextView::SetCurves(std::vector<TTextCurve> curves) {
  curves_ = std::move(curves);
  ResetZoom();
}

void TByTextView::ResetZoom() {
  from_ = 0;
  to_ = std::max<double>(1, static_cast<double>(LongestText(curves_)));
  viewSceneValid_ = false;
  update();
}

TScene TByTextView::Scene(double width, double height) const {
  return BuildByTextScene(curves_, from_, to_, width, height, UserNumberStyle());
}

void TByTextView::paintEvent(QPaintEvent*) {
  if (!viewSceneValid_ || viewScene_.width != width() || viewScene_.height != height()) {
    viewScene_ = SceneOrReason(width(), height(), [&] { return Scene(width(), height()); });
    viewSceneValid_ = true;
  }
  QPainter painter(this);
  PaintScene(painter, viewScene_);
}

void TByTextView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const double left = SeriesPlotLeft(), right = SeriesPlotRight(width());
  const double share = std::clamp((event->position().x() - left) / std::max(1.0, right - left), 0.0, 1.0);
  const double centre = from_ + share * (to_ - from_);
  const double factor = std::pow(0.8, steps);
  const double from = std::max(0.0, centre - (centre - from_) * factor), to = centre + (to_ - centre) * factor;
  if (to - from >= 2) {
    from_ = from;
    to_ = to;
    viewSceneValid_ = false;
    update();
  }
  event->accept();
}

}  // namespace lexaret
