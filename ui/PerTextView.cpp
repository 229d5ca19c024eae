/*
 * Shows one measure of each text, for one or several result sets, as a chart under a row of
 * choices. The chart keeps no scene: each paint asks the view for one at the chart's current size,
 * built from the sets and the controls as they stand. A change therefore only needs a repaint.
 */
#include "ui/PerTextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/ScenePainting.h"

namespace lexaret {

// The chart itself, below the choices, painting the view's scene.
class TPerTextView::TChart : public QWidget {
 public:
  TChart(TPerTextView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setMinimumSize(static_cast<int>(kSmallestScene.width), static_cast<int>(kSmallestScene.height));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TScene scene = SceneOrReason(width(), height(), [&] { return view_->Scene(width(), height()); });
    QPainter painter(this);
    PaintScene(painter, scene);
  }

 private:
  TPerTextView* view_;
};

TPerTextView::TPerTextView(QWidget* parent) : QWidget(parent) {
  setObjectName("PerTextView");
  auto* layout = new QVBoxLayout(this);
  auto* choices = new QHBoxLayout;
  Measure = new QComboBox(this);
  Measure->setObjectName("perTextMeasure");
  Sorted = new QCheckBox("Sorted, largest first", this);
  Sorted->setChecked(true);
  choices->addWidget(new QLabel("Measure:", this));
  choices->addWidget(Measure);
  choices->addWidget(Sorted);
  Spread = new QCheckBox(QString::fromUtf8("Mean \u00B1 SD of the windows"), this);
  Spread->setToolTip("Beside each text's value, the mean and standard deviation of the measure over its windows");
  choices->addWidget(Spread);
  choices->addStretch(1);
  layout->addLayout(choices);
  chart_ = new TChart(this, this);
  layout->addWidget(chart_, 1);
  // The empty overload list picks update() without arguments, dropping the value the signal
  // carries; painting reads the controls itself.
  connect(Measure, &QComboBox::currentIndexChanged, chart_, qOverload<>(&QWidget::update));
  connect(Sorted, &QCheckBox::toggled, chart_, qOverload<>(&QWidget::update));
  connect(Spread, &QCheckBox::toggled, chart_, qOverload<>(&QWidget::update));
}

void TPerTextView::SetSets(std::vector<TPerTextSet> sets) {
  const QString kept = Measure->currentText();
  sets_ = std::move(sets);
  // Every set's measures, each once, in the order they first come.
  QStringList names;
  // Columns A, B in one set and B, C in the next give A, B, C, so a measure only a later set has
  // is offered too.
  for (const TPerTextSet& set : sets_) {
    for (const std::string& column : set.columns) {
      const QString name = QString::fromStdString(column);
      if (!names.contains(name)) names << name;
    }
  }
  // Refilling would announce passing selections; with signals held back, the one update below
  // covers the change, even when the selected measure stays the same.
  Measure->blockSignals(true);
  Measure->clear();
  Measure->addItems(names);
  // Otherwise the box stays on the first name, or on none when no set has columns.
  if (names.contains(kept)) Measure->setCurrentText(kept);
  Measure->blockSignals(false);
  chart_->update();
}

TScene TPerTextView::Scene(double width, double height) const {
  if (Measure->count() == 0) return MessageScene(width, height, "These results have no per-text measures.");
  return BuildPerTextScene(sets_, Measure->currentText().toStdString(), Sorted->isChecked(), width, height,
                           UserNumberStyle(), Spread->isChecked());
}

}  // namespace lexaret
