// Each text's own windows as its own curve from its first token, for the
// texts of a run and of the runs compared with it.
#pragma once

#include <QWidget>
#include <vector>

#include "charts/ByText.h"
#include "charts/ChartScene.h"

namespace lexaret {

// Each text's own curve from its first token, for several texts and runs.
class TByTextView : public QWidget {
 public:
  explicit TByTextView(QWidget* parent);
  void SetCurves(std::vector<TTextCurve> curves);
  const std::vector<TTextCurve>& Curves() const { return curves_; }
  void ResetZoom();
  double From() const { return from_; }
  double To() const { return to_; }
  TScene Scene(double width, double height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<TTextCurve> curves_;
  double from_ = 0, to_ = 1;
  // Laid out again only when the range, the size or the curves change.
  TScene viewScene_;
  bool viewSceneValid_ = false;
};

}  // namespace lexaret
