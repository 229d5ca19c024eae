#include "ui/ScenePainting.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace lexaret {
namespace {

QColor Color(TColor c) { return QColor(c.r, c.g, c.b); }

// A curve's markers: filled shapes of its colour (a cross drawn in lines),
// kMarkerSize across, as the SVG draws them.
void PaintMarks(QPainter& painter, const TScene::TPolyline& p) {
  if (p.marker == TScene::TMarker::kNone) return;
  const double r = kMarkerSize / 2;
  painter.save();
  painter.setPen(QPen(Color(p.color), r / 2.5));
  painter.setBrush(Color(p.color));
  for (const TScene::TPoint& m : p.marks) {
    const QPointF c(m.x, m.y);
    switch (p.marker) {
      case TScene::TMarker::kCircle: painter.drawEllipse(c, r, r); break;
      case TScene::TMarker::kSquare: painter.drawRect(QRectF(m.x - r, m.y - r, 2 * r, 2 * r)); break;
      case TScene::TMarker::kTriangle:
        painter.drawPolygon(QPolygonF({QPointF(m.x, m.y - r), QPointF(m.x + r, m.y + r), QPointF(m.x - r, m.y + r)}));
        break;
      case TScene::TMarker::kDiamond:
        painter.drawPolygon(QPolygonF({QPointF(m.x, m.y - r), QPointF(m.x + r, m.y), QPointF(m.x, m.y + r), QPointF(m.x - r, m.y)}));
        break;
      case TScene::TMarker::kCross:
        painter.drawLine(QPointF(m.x - r, m.y - r), QPointF(m.x + r, m.y + r));
        painter.drawLine(QPointF(m.x - r, m.y + r), QPointF(m.x + r, m.y - r));
        break;
      case TScene::TMarker::kNone: break;
    }
  }
  painter.restore();
}

}  // namespace

void PaintScene(QPainter& painter, const TScene& scene) {
  for (const TScene::TRect& r : scene.rects) painter.fillRect(QRectF(r.x, r.y, r.width, r.height), Color(r.fill));
  for (const TScene::TLine& l : scene.lines) {
    QPen pen(Color(l.color), scene.ruleWidth);
    if (l.dashed) pen.setDashPattern({4 / scene.ruleWidth, 3 / scene.ruleWidth});  // in units, as the SVG's
    painter.setPen(pen);
    painter.drawLine(QPointF(l.from.x, l.from.y), QPointF(l.to.x, l.to.y));
  }
  for (const TScene::TPolyline& p : scene.polylines) {
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(p.points.size()));
    for (const TScene::TPoint& point : p.points) polygon << QPointF(point.x, point.y);
    QPen pen(Color(p.color), scene.curveWidth);
    // The patterns in the scene's units, as the SVG's (a pen's dashes are
    // in widths of its line).
    const double w = scene.curveWidth;
    const QList<qreal> kPatterns[4] = {{}, {6 / w, 3 / w}, {1.5 / w, 2.5 / w}, {6 / w, 3 / w, 1.5 / w, 3 / w}};
    if (p.dash != TScene::TDash::kSolid) pen.setDashPattern(kPatterns[static_cast<int>(p.dash)]);
    painter.setPen(pen);
    painter.drawPolyline(polygon);
    PaintMarks(painter, p);
  }
  // The charts are laid out for letters of 11 of their units (charts/Axis.h):
  // on screen a unit is a pixel; in a figure the painter is scaled so that
  // a unit is the figure's letters' size over 11. Unhinted, the letters'
  // widths scale with the painter, so the layout is the same at any scale.
  QFont font = painter.font();
  font.setPixelSize(kChartFontPixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (const TScene::TText& t : scene.texts) {
    const QString text = QString::fromStdString(t.text);
    double x = t.at.x;
    if (t.align == TScene::TAlign::kCenter) x -= metrics.horizontalAdvance(text) / 2;
    if (t.align == TScene::TAlign::kRight) x -= metrics.horizontalAdvance(text);
    painter.setPen(Color(t.color));
    painter.drawText(QPointF(x, t.at.y), text);
  }
}

TNumberStyle UserNumberStyle() {
  // Qt's default locale, taken anew at each call.
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

}  // namespace lexaret
