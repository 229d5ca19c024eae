// Each text's own windows as its own curve from its first token, for the
// texts of a run and of the runs compared with it; beside the chart, a
// list of the texts with a check box each (All, None, a filter by name)
// choosing which are drawn.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <vector>

#include "charts/ByText.h"
#include "charts/ChartScene.h"

namespace lexaret {

class TByTextView : public QWidget {
 public:
  explicit TByTextView(QWidget* parent);
  // Every text drawn; each keeps its colour and pattern as others come and go.
  void SetCurves(std::vector<TTextCurve> curves);
  const std::vector<TTextCurve>& Curves() const { return curves_; }
  // Those whose box is checked.
  std::vector<TTextCurve> ShownCurves() const;
  void ResetZoom();
  double From() const { return from_; }
  double To() const { return to_; }
  // As on screen; with `look`, as a figure draws it (its patterns and
  // legend).
  TScene Scene(double width, double height) const;
  TScene Scene(double width, double height, const TByTextLook& look) const;

  QListWidget* List;  // a checkable row a text, in the curves' order
  QLineEdit* Filter;  // shows only the rows whose text holds it
  QPushButton* AllButton;
  QPushButton* NoneButton;
  QSpinBox* Smoothing;  // tokens of the moving average; 0: the windows as they are

 private:
  class TChart;
  void Changed();
  std::vector<TTextCurve> curves_;
  double from_ = 0, to_ = 1;
  TChart* chart_;
};

}  // namespace lexaret
