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
#include <functional>
#include <map>
#include <string>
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
  // The same under their names in the legend.
  std::vector<TTextCurve> LabelledShown() const { return LabelledCurves(); }
  void ResetZoom();
  // The token range of the text drawn (at least two tokens).
  void ZoomTo(double from, double to);
  // The legend's name for the text `name` ("Genesis" for "01-Ge.txt");
  // empty or the name itself: the name again.
  void SetLabel(const std::string& name, const std::string& label);
  const std::map<std::string, std::string>& Labels() const { return labels_; }
  // "Token 1,234 of the text   Genesis: types 45, ...": each drawn text's
  // window at that token of it.
  QString ReadOut(double token) const;
  // Given each read-out as the pointer moves over the chart.
  std::function<void(const QString&)> readOut;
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
  // The shown curves under their legend names.
  std::vector<TTextCurve> LabelledCurves() const;
  std::vector<TTextCurve> curves_;
  std::map<std::string, std::string> labels_;
  double from_ = 0, to_ = 1;
  TChart* chart_;
};

}  // namespace lexaret
