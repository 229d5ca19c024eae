/*
 * Lays the bars out afresh for the size asked on every paint, so no layout is kept between paints.
 */
#include "ui/DistributionView.h"

#include <QPainter>

#include "ui/ScenePainting.h"

namespace lexaret {

TScene TDistributionView::Scene(double width, double height) const {
  static const std::vector<TDistribution> kNone;
  // With no data set, an empty list is laid out.
  return BuildDistributionScene(data_ != nullptr ? *data_ : kNone, width, height, UserNumberStyle());
}

void TDistributionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintScene(painter, Scene(width(), height()));
}

}  // namespace lexaret
