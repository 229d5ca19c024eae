// The three distributions as bar charts.
#pragma once

#include <QWidget>
#include <vector>

#include "charts/ChartScene.h"
#include "charts/ResultFiles.h"

namespace lexaret {

class TDistributionView : public QWidget {
 public:
  explicit TDistributionView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(static_cast<int>(kSmallestScene.width), static_cast<int>(kSmallestScene.height));
  }
  // Keeps the pointer, not a copy: the vector must stay alive while it is set here, and a change
  // to its contents shows only at the next repaint.
  void SetData(const std::vector<TDistribution>* data) {
    data_ = data;
    update();
  }
  TScene Scene(double width, double height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Null until SetData gives a vector.
  const std::vector<TDistribution>* data_ = nullptr;
};

}  // namespace lexaret
