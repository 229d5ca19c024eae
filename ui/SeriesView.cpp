/*
 * Keeps a visible token range over a series and turns it into a scene, pixels and a line of text.
 * Wheel and band gestures convert pixels to tokens through TokenAt and hand the new range to
 * ZoomTo, which drops the cached scene, clears the read-out and asks for a repaint. Painting and
 * the read-out both go through ViewScene, which lays the scene out again when it is stale. Code
 * that changes the data or the range must clear viewSceneValid_, or the old charts stay on screen.
 */
#include "ui/SeriesView.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "numeric/NumberText.h"
#include "platform/Error.h"
#include "ui/ScenePainting.h"

namespace lexaret {
TSeriesView::TSeriesView(QWidget* parent) : QWidget(parent), band_(new QRubberBand(QRubberBand::Rectangle, this)) {
  // Without tracking, Qt sends move events only while a button is held, and the crosshair would
  // not follow a bare pointer.
  setMouseTracking(true);
  setMinimumSize(400, 300);
}

void TSeriesView::SetData(const TSeries* data, std::vector<TBoundary> boundaries, std::uint64_t firstPassEnd) {
  // Only the pointer is kept, so the series must outlive its use here or be replaced by another
  // call.
  data_ = data;
  viewSceneValid_ = false;
  boundaries_ = std::move(boundaries);
  firstPassEnd_ = firstPassEnd;
  ResetZoom();
}

void TSeriesView::ShowBothPasses(bool both) {
  bothPasses_ = both;
  ResetZoom();
}

void TSeriesView::ResetZoom() {
  if (data_ == nullptr || data_->Size() == 0) {
    from_ = 0;
    to_ = 1;
  } else {
    from_ = static_cast<double>(data_->FirstToken());
    // With tokens 100 to 5000 and a first pass ending at 3000, the view ends at 3000; with an end
    // of 9000 it stays at 5000.
    std::uint64_t last = data_->LastToken();
    // The first pass ends at its last token; a series that never got there
    // (a stopped run) ends where it ends.
    if (!bothPasses_ && firstPassEnd_ > 0 && firstPassEnd_ >= data_->FirstToken()) last = std::min(last, firstPassEnd_);
    to_ = static_cast<double>(last);
    // A series of a single window would otherwise give a range of no width.
    if (to_ <= from_) to_ = from_ + 1;
  }
  viewSceneValid_ = false;
  ClearReadOut();
  update();
}

void TSeriesView::ZoomTo(double from, double to) {
  // Written as a negation so that a NaN bound is refused too.
  if (!(to - from >= 2)) return;  // closer than a window or two shows nothing more
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  viewSceneValid_ = false;
  ClearReadOut();
  update();
  emit rangeChanged(from_, to_);
}

int TSeriesView::PanelsHeight() const {
  const std::size_t panels = data_ != nullptr ? data_->Names().size() : 3;
  return static_cast<int>(panels) * 110 + 80;
}

void TSeriesView::ClearReadOut() {
  crosshair_ = -1;
  emit readOut(QString());
}

// Maps a pixel linearly onto the range: with the plot from 60 to 560 and tokens 1000 to 2000, x =
// 185 is a quarter of the way, token 1250. Pixels outside the plot give the range's ends, and the
// divisor of at least 1 covers a widget narrower than its margins.
double TSeriesView::TokenAt(double x) const {
  const double left = viewSceneValid_ && viewScene_.plotLeft > 0 ? viewScene_.plotLeft : SeriesPlotLeft();
  const double right = SeriesPlotRight(width());
  const double share = std::clamp((x - left) / std::max(1.0, right - left), 0.0, 1.0);
  return from_ + share * (to_ - from_);
}

TScene TSeriesView::Scene(double width, double height) const { return Scene(width, height, {}); }

TScene TSeriesView::Scene(double width, double height, const std::vector<TValueRange>& fixed) const {
  static const TSeries kNone;
  return BuildSeriesScene(data_ != nullptr ? *data_ : kNone, from_, to_, width, height, boundaries_, UserNumberStyle(),
                          fixed);
}

QString TSeriesView::ReadOut(int x, bool full) {
  if (data_ == nullptr || data_->Size() == 0) return {};
  const double token = TokenAt(x);
  TSeriesLine line;
  try {
    // The minimum keeps the index valid when the token lies past the last window. The window
    // before is then compared: between 1000 and 1100, token 1040 picks 1000, while a tie at 1050
    // keeps the later one.
    const std::size_t at = std::min(data_->LowerBound(TokenAtOrAbove(token)), data_->Size() - 1);
    line = data_->Line(at);
    if (at > 0) {
      const TSeriesLine before = data_->Line(at - 1);
      if (token - static_cast<double>(before.token) < static_cast<double>(line.token) - token) line = before;
    }
  } catch (const TError&) {
    return {};  // the chart says why
  }
  const QLocale locale;
  QString text = QString("Tokens %1").arg(locale.toString(static_cast<qulonglong>(line.token)));
  // The file the window's last token lies in: the last that starts before it.
  const TBoundary* file = nullptr;
  // The last match wins, so this relies on boundaries in ascending token order. The comparison is
  // strict: with files starting at 0 and 500, token 500 still belongs to the first.
  for (const TBoundary& boundary : boundaries_) {
    if (boundary.token < line.token) file = &boundary;
  }
  if (file != nullptr) text += QString(" in %1%2").arg(file->secondPass ? "pass 2: " : "", QString::fromStdString(file->name));
  const std::vector<int>& decimals = ViewScene().panelDecimals;
  const TNumberStyle style = UserNumberStyle();
  static const char* const kSeriesNames[3] = {"types", "hapax legomena", "entropy"};
  for (std::size_t k = 0; k < line.values.size(); ++k) {
    const double value = line.values[k];
    QString shown;
    // Only NaN differs from itself.
    if (value != value) {
      shown = "N/A";
    } else if (!data_->IsMeasures() && k < 2) {
      shown = locale.toString(static_cast<qulonglong>(value));
    } else if (full || k >= decimals.size()) {
      shown = QString::fromStdString(RealText(value, style.decimalSeparator));
    } else {
      shown = QString::fromStdString(TickLabel(value, decimals[k] + 1, style));
    }
    const QString name = data_->IsMeasures() || k >= 3 ? QString::fromStdString(data_->Names()[k]) : kSeriesNames[k];
    text += QString("   %1 %2").arg(name, shown);
  }
  return text;
}

const TScene& TSeriesView::ViewScene() {
  // The size is compared here because a resize does not clear the flag.
  if (!viewSceneValid_ || viewScene_.width != width() || viewScene_.height != height()) {
    viewScene_ = SceneOrReason(width(), height(), [&] { return Scene(width(), height()); });
    viewSceneValid_ = true;
  }
  return viewScene_;
}

void TSeriesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintScene(painter, ViewScene());
  if (crosshair_ >= 0) {
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(crosshair_, 0, crosshair_, height());
  }
}

void TSeriesView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // One wheel notch is 120 units: a step up narrows the range to 0.8 of its width, a step down
  // widens it to 1.25.
  const double factor = std::pow(0.8, steps);
  const double centre = TokenAt(event->position().x());
  // The token under the pointer stays in place: 1000 to 2000 around 1250 becomes 1050 to 1850,
  // with 1250 still a quarter along.
  ZoomTo(centre - (centre - from_) * factor, centre + (to_ - centre) * factor);
  event->accept();
}

void TSeriesView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // From here until the release, a bandStart_ of zero or more marks a drag in progress.
  bandStart_ = static_cast<int>(event->position().x());
  band_->setGeometry(QRect(bandStart_, 0, 1, height()));
  band_->show();
}

void TSeriesView::mouseMoveEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  crosshair_ = x;
  emit readOut(ReadOut(x));
  emit readOutFull(ReadOut(x, true));
  if (bandStart_ >= 0) band_->setGeometry(QRect(QPoint(std::min(bandStart_, x), 0), QPoint(std::max(bandStart_, x), height())));
  update();
}

void TSeriesView::mouseReleaseEvent(QMouseEvent* event) {
  if (bandStart_ < 0) return;
  const int x = static_cast<int>(event->position().x());
  band_->hide();
  // A movement of up to 4 pixels counts as a click and does not zoom; the minimum and maximum let
  // the band be dragged either way.
  if (std::abs(x - bandStart_) > 4) ZoomTo(TokenAt(std::min(bandStart_, x)), TokenAt(std::max(bandStart_, x)));
  bandStart_ = -1;
}

}  // namespace lexaret
