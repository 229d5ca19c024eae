/*
 * Shows a checkable list of texts beside a chart and keeps the two in step. Row k of the list
 * stands for element k of curves_, and the check boxes alone hold which texts are drawn. A changed
 * check or curve list goes through Changed, which settles looks and row colours and resets the
 * zoom; a new range or smoothing merely invalidates the chart. The chart asks the view for a scene
 * when it next paints, and its mouse handlers turn pixels into tokens to zoom or to fill the
 * read-out.
 */
#include "ui/ByTextView.h"

#include <map>
#include <string>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/ScenePainting.h"

namespace lexaret {

// The chart: the view's scene at its own size, laid out again only when
// the range, the size or the texts drawn change; the wheel zooms.
class TByTextView::TChart : public QWidget {
 public:
  TChart(TByTextView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setMinimumSize(static_cast<int>(kSmallestScene.width), static_cast<int>(kSmallestScene.height));
    // Without tracking, Qt sends move events only while a button is held, and the read-out would
    // not follow a hovering pointer.
    setMouseTracking(true);
  }
  // The layout is put off to the next paintEvent, so several calls in a row cost one layout.
  void Invalidate() {
    valid_ = false;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!valid_ || scene_.width != width() || scene_.height != height()) {
      scene_ = SceneOrReason(width(), height(), [&] { return view_->Scene(width(), height()); });
      valid_ = true;
    }
    QPainter painter(this);
    PaintScene(painter, scene_);
  }
  void wheelEvent(QWheelEvent* event) override {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    // The scene's own margin: labels of large values widen it.
    const double left = valid_ && scene_.plotLeft > 0 ? scene_.plotLeft : SeriesPlotLeft();
    const double right = SeriesPlotRight(width());
    const double share = std::clamp((event->position().x() - left) / std::max(1.0, right - left), 0.0, 1.0);
    TByTextView& v = *view_;
    const double centre = v.from_ + share * (v.to_ - v.from_);
    // One notch forward shrinks the range to 0.8 of its width, one back widens it to 1.25. With a
    // range of 0 to 1000 and the pointer a quarter across, centre is 250 and the new range is 50
    // to 850, where 250 still lies a quarter across.
    const double factor = std::pow(0.8, steps);
    const double from = std::max(0.0, centre - (centre - v.from_) * factor), to = centre + (v.to_ - centre) * factor;
    if (to - from >= 2) {
      v.from_ = from;
      v.to_ = to;
      Invalidate();
    }
    event->accept();
  }
  // A drag zooms to the tokens it spans, as along the text; the pointer's
  // token gives the read-out.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    bandStart_ = static_cast<int>(event->position().x());
    band_->setGeometry(QRect(bandStart_, 0, 1, height()));
    band_->show();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const int x = static_cast<int>(event->position().x());
    if (view_->readOut) view_->readOut(view_->ReadOut(TokenAt(x)));
    if (bandStart_ >= 0) band_->setGeometry(QRect(QPoint(std::min(bandStart_, x), 0), QPoint(std::max(bandStart_, x), height())));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (bandStart_ < 0) return;
    const int x = static_cast<int>(event->position().x());
    band_->hide();
    // A release within 4 pixels of the press counts as a click and leaves the zoom alone. Taking
    // the smaller x first lets a drag run either way.
    if (std::abs(x - bandStart_) > 4) view_->ZoomTo(TokenAt(std::min(bandStart_, x)), TokenAt(std::max(bandStart_, x)));
    bandStart_ = -1;
  }

 public:
  // Interpolates linearly over the plot, with the margins pinned to the range's ends: for a plot
  // from 60 to 560 and a range of 0 to 1000, x = 185 gives 250. wheelEvent computes the same
  // mapping itself, so the two have to change together.
  double TokenAt(double x) const {
    const double left = valid_ && scene_.plotLeft > 0 ? scene_.plotLeft : SeriesPlotLeft();
    const double right = SeriesPlotRight(width());
    const double share = std::clamp((x - left) / std::max(1.0, right - left), 0.0, 1.0);
    return view_->from_ + share * (view_->to_ - view_->from_);
  }

 private:
  TByTextView* view_;
  TScene scene_;
  bool valid_ = false;
  QRubberBand* band_ = new QRubberBand(QRubberBand::Rectangle, this);
  // The x where the drag began, or -1 while there is none; the move and release handlers test it.
  int bandStart_ = -1;
};

TByTextView::TByTextView(QWidget* parent) : QWidget(parent) {
  setObjectName("ByTextView");
  auto* layout = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  Filter = new QLineEdit(this);
  Filter->setObjectName("byTextFilter");
  Filter->setPlaceholderText("Filter by name");
  Filter->setClearButtonEnabled(true);
  List = new QListWidget(this);
  List->setObjectName("byTextList");
  AllButton = new QPushButton("All", this);
  NoneButton = new QPushButton("None", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AllButton);
  buttons->addWidget(NoneButton);
  Smoothing = new QSpinBox(this);
  Smoothing->setObjectName("byTextSmoothing");
  Smoothing->setRange(0, 100000000);
  Smoothing->setSingleStep(100);
  Smoothing->setSpecialValueText("no smoothing");
  Smoothing->setSuffix(" tokens");
  Smoothing->setToolTip("Each curve as the moving average of its windows over this many tokens");
  side->addWidget(Filter);
  side->addWidget(List, 1);
  side->addLayout(buttons);
  side->addWidget(Smoothing);
  auto* sideWidget = new QWidget(this);
  sideWidget->setLayout(side);
  sideWidget->setMaximumWidth(240);
  chart_ = new TChart(this, this);
  layout->addWidget(sideWidget);
  layout->addWidget(chart_, 1);
  // A row's text edited (double-click) renames its text in the legend; a
  // check changed redraws.
  List->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int k = List->row(item);
    // itemChanged reports checks and edits alike. The text last stored under UserRole tells them
    // apart, as only an edit makes the two differ.
    if (k >= 0 && static_cast<std::size_t>(k) < curves_.size() && item->text() != item->data(Qt::UserRole).toString()) {
      const TTextCurve& curve = curves_[static_cast<std::size_t>(k)];
      std::string label = item->text().trimmed().toStdString();
      if (label.rfind(curve.set + ": ", 0) == 0) label.erase(0, curve.set.size() + 2);  // the set's name is its own
      SetLabel(curve.name, label);
      List->blockSignals(true);
      item->setData(Qt::UserRole, item->text());
      List->blockSignals(false);
    }
    Changed();
  });
  connect(Smoothing, &QSpinBox::valueChanged, this, [this] { chart_->Invalidate(); });
  // All and None act on the rows the filter shows.
  auto checkShown = [this](Qt::CheckState state) {
    // With signals on, each changed row would run Changed; blocked, the whole pass ends in a
    // single call.
    List->blockSignals(true);
    for (int k = 0; k < List->count(); ++k) {
      if (!List->item(k)->isHidden()) List->item(k)->setCheckState(state);
    }
    List->blockSignals(false);
    Changed();
  };
  connect(AllButton, &QPushButton::clicked, this, [checkShown] { checkShown(Qt::Checked); });
  connect(NoneButton, &QPushButton::clicked, this, [checkShown] { checkShown(Qt::Unchecked); });
  connect(Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (int k = 0; k < List->count(); ++k) {
      // Hiding a row leaves its check alone, so a checked text stays drawn while it is filtered
      // out.
      List->item(k)->setHidden(!List->item(k)->text().contains(text, Qt::CaseInsensitive));
    }
  });
}

namespace {
// A curve as the same text of the same set, across SetCurves.
std::string CurveKey(const TTextCurve& curve) { return curve.set + '\t' + std::to_string(curve.row) + '\t' + curve.name; }
}  // namespace

void TByTextView::SetCurves(std::vector<TTextCurve> curves) {
  // The texts already listed keep their check and their look (another set
  // compared or cleared changes nothing of them); new ones come drawn.
  struct TKept {
    bool checked;
    std::size_t look, lastLook;
  };
  // Has to be filled before curves_ is replaced and the list cleared, as the checks live only in
  // the rows. The key joins set, row and name, so equal names in different sets or rows stay
  // apart.
  std::map<std::string, TKept> kept;
  for (std::size_t k = 0; k < curves_.size() && k < static_cast<std::size_t>(List->count()); ++k) {
    kept[CurveKey(curves_[k])] = {List->item(static_cast<int>(k))->checkState() == Qt::Checked, curves_[k].look,
                                  curves_[k].lastLook};
  }
  curves_ = std::move(curves);
  // Setters on a row already in the list emit itemChanged, and until UserRole is set the handler
  // would take the row for a renamed one.
  List->blockSignals(true);
  List->clear();
  bool severalSets = false;
  for (const TTextCurve& curve : curves_) severalSets = severalSets || curve.set != curves_.front().set;
  for (TTextCurve& curve : curves_) {
    const auto before = kept.find(CurveKey(curve));
    curve.look = before != kept.end() ? before->second.look : static_cast<std::size_t>(-1);
    curve.lastLook = before != kept.end() ? before->second.lastLook : static_cast<std::size_t>(-1);
    // Labels are keyed by name alone, so a rename holds for texts of that name in every set and
    // survives a new list of curves.
    const auto label = labels_.find(curve.name);
    const QString name = QString::fromStdString((severalSets ? curve.set + ": " : "") +
                                                (label != labels_.end() ? label->second : curve.name));
    auto* item = new QListWidgetItem(name, List);
    item->setToolTip(QString::fromStdString(curve.set + ": " + curve.name));  // a long set's name whole
    item->setData(Qt::UserRole, name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setCheckState(before == kept.end() || before->second.checked ? Qt::Checked : Qt::Unchecked);
  }
  List->blockSignals(false);
  Filter->clear();
  Changed();
}

std::vector<TTextCurve> TByTextView::ShownCurves() const {
  std::vector<TTextCurve> shown;
  for (std::size_t k = 0; k < curves_.size() && k < static_cast<std::size_t>(List->count()); ++k) {
    if (List->item(static_cast<int>(k))->checkState() == Qt::Checked) shown.push_back(curves_[k]);
  }
  return shown;
}

void TByTextView::Changed() {
  // The drawn texts' looks: distinct, each kept while its text stays drawn;
  // a row shows its curve's colour.
  std::vector<bool> drawn(curves_.size(), false);
  for (std::size_t k = 0; k < curves_.size() && k < static_cast<std::size_t>(List->count()); ++k) {
    drawn[k] = List->item(static_cast<int>(k))->checkState() == Qt::Checked;
  }
  // Works on curves_ itself, so the looks are there for the next SetCurves to carry over; it has
  // to run before the colours below are read from them.
  AssignLooks(curves_, drawn);
  // setForeground emits itemChanged as well, and the handler would re-enter this method.
  List->blockSignals(true);
  for (std::size_t k = 0; k < curves_.size() && k < static_cast<std::size_t>(List->count()); ++k) {
    const TColor color = drawn[k] ? CurveColor(curves_[k].look) : TColor{120, 120, 120};
    List->item(static_cast<int>(k))->setForeground(QColor(color.r, color.g, color.b));
  }
  List->blockSignals(false);
  ResetZoom();
}

void TByTextView::ResetZoom() {
  from_ = 0;
  // The floor of 1 keeps the range from being empty when no text is drawn.
  to_ = std::max<double>(1, static_cast<double>(LongestText(ShownCurves())));
  chart_->Invalidate();
}

TScene TByTextView::Scene(double width, double height) const { return Scene(width, height, TByTextLook{}); }

TScene TByTextView::Scene(double width, double height, const TByTextLook& look) const {
  return BuildByTextScene(LabelledCurves(), from_, to_, width, height, UserNumberStyle(),
                          static_cast<std::uint64_t>(Smoothing->value()), look);
}

std::vector<TTextCurve> TByTextView::LabelledCurves() const {
  std::vector<TTextCurve> shown = ShownCurves();
  // Only the copies are renamed: curves_ keeps the texts' own names, by which labels_ and CurveKey
  // identify them.
  for (TTextCurve& curve : shown) {
    const auto label = labels_.find(curve.name);
    if (label != labels_.end()) curve.name = label->second;
  }
  return shown;
}

void TByTextView::SetLabel(const std::string& name, const std::string& label) {
  if (label.empty() || label == name) {
    labels_.erase(name);
  } else {
    labels_[name] = label;
  }
  chart_->Invalidate();
}

void TByTextView::ZoomTo(double from, double to) {
  // The negated test also refuses a NaN bound. A span under two tokens, such as 10 to 11, leaves
  // the range as it was.
  if (!(to - from >= 2)) return;
  from_ = std::max(0.0, from);
  to_ = to;
  chart_->Invalidate();
}

QString TByTextView::ReadOut(double token) const {
  // Each drawn text's window nearest the token from its start (at or
  // before it), with its values as the axes show them and a digit more.
  const QLocale locale;
  QStringList parts;
  for (const TTextCurve& curve : LabelledCurves()) {
    // The place in the series is the text's offset plus the rounded token: offset 1000 and token
    // 250.4 give 1250. The clamp keeps a negative value out of the unsigned cast.
    const std::uint64_t at = curve.offset + static_cast<std::uint64_t>(std::max(0.0, std::round(token)));
    std::size_t k = curve.series->LowerBound(at + 1);
    // No window of this text lies at or before the token, so the text is left out of the read-out.
    if (k <= curve.begin) continue;
    // Beyond the text's end, the cut to curve.end yields its last window: with begin 10 and end
    // 15, a k of 40 gives 14, not a window past this text.
    k = std::min(k, curve.end) - 1;
    const TSeriesLine line = curve.series->Line(k);
    if (line.values.size() < 3) continue;
    parts << QString("%1: types %2, hapax %3, entropy %4")
                 .arg(QString::fromStdString(curve.name), locale.toString(line.values[0], 'f', 0),
                      locale.toString(line.values[1], 'f', 0), locale.toString(line.values[2], 'f', 3));
  }
  if (parts.isEmpty()) return QString();
  return QString("Token %1 of the text   ").arg(locale.toString(std::round(token), 'f', 0)) + parts.join("   ");
}

}  // namespace lexaret
