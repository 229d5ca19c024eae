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

}  // namespace

void PaintScene(QPainter& painter, const TScene& scene) {
  for (const TScene::TRect& r : scene.rects) painter.fillRect(QRectF(r.x, r.y, r.width, r.height), Color(r.fill));
  for (const TScene::TLine& l : scene.lines) {
    QPen pen(Color(l.color));
    if (l.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(QPointF(l.from.x, l.from.y), QPointF(l.to.x, l.to.y));
  }
  for (const TScene::TPolyline& p : scene.polylines) {
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(p.points.size()));
    for (const TScene::TPoint& point : p.points) polygon << QPointF(point.x, point.y);
    QPen pen(Color(p.color), 1);
    static const Qt::PenStyle kStyles[4] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    pen.setStyle(kStyles[static_cast<int>(p.dash)]);
    painter.setPen(pen);
    painter.drawPolyline(polygon);
  }
  // The charts are laid out for letters of 11 pixels (charts/Axis.h), on
  // screen and in a file alike: in pixels, not points, which an image or a
  // PDF of 300 dpi would make three times as large as the layout.
  QFont font = painter.font();
  font.setPixelSize(kChartFontPixels);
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
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

}  // namespace lexaret
