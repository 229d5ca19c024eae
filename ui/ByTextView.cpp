#include "ui/ByTextView.h"

#include <map>
#include <string>

#include <QHBoxLayout>
#include <QPainter>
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
  }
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
    const double factor = std::pow(0.8, steps);
    const double from = std::max(0.0, centre - (centre - v.from_) * factor), to = centre + (v.to_ - centre) * factor;
    if (to - from >= 2) {
      v.from_ = from;
      v.to_ = to;
      Invalidate();
    }
    event->accept();
  }

 private:
  TByTextView* view_;
  TScene scene_;
  bool valid_ = false;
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
  connect(List, &QListWidget::itemChanged, this, [this] { Changed(); });
  connect(Smoothing, &QSpinBox::valueChanged, this, [this] { chart_->Invalidate(); });
  // All and None act on the rows the filter shows.
  auto checkShown = [this](Qt::CheckState state) {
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
  std::map<std::string, TKept> kept;
  for (std::size_t k = 0; k < curves_.size() && k < static_cast<std::size_t>(List->count()); ++k) {
    kept[CurveKey(curves_[k])] = {List->item(static_cast<int>(k))->checkState() == Qt::Checked, curves_[k].look,
                                  curves_[k].lastLook};
  }
  curves_ = std::move(curves);
  List->blockSignals(true);
  List->clear();
  bool severalSets = false;
  for (const TTextCurve& curve : curves_) severalSets = severalSets || curve.set != curves_.front().set;
  for (TTextCurve& curve : curves_) {
    const auto before = kept.find(CurveKey(curve));
    curve.look = before != kept.end() ? before->second.look : static_cast<std::size_t>(-1);
    curve.lastLook = before != kept.end() ? before->second.lastLook : static_cast<std::size_t>(-1);
    const QString name = QString::fromStdString((severalSets ? curve.set + ": " : "") + curve.name);
    auto* item = new QListWidgetItem(name, List);
    item->setToolTip(name);  // a long set's name whole
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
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
  AssignLooks(curves_, drawn);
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
  to_ = std::max<double>(1, static_cast<double>(LongestText(ShownCurves())));
  chart_->Invalidate();
}

TScene TByTextView::Scene(double width, double height) const { return Scene(width, height, TByTextLook{}); }

TScene TByTextView::Scene(double width, double height, const TByTextLook& look) const {
  return BuildByTextScene(ShownCurves(), from_, to_, width, height, UserNumberStyle(),
                          static_cast<std::uint64_t>(Smoothing->value()), look);
}

}  // namespace lexaret
