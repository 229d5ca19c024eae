// The per-text values of a result set and of the sets compared with it:
// a measure to show, sorted or in list order, as dots beside the texts'
// names (charts/PerText.h).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>
#include <vector>

#include "charts/PerText.h"

namespace lexaret {

class TPerTextView : public QWidget {
 public:
  explicit TPerTextView(QWidget* parent);
  // The sets, the first the window's own; keeps the chosen measure when
  // the new sets have it.
  void SetSets(std::vector<TPerTextSet> sets);
  const std::vector<TPerTextSet>& Sets() const { return sets_; }
  TScene Scene(double width, double height) const;

  QComboBox* Measure;
  QCheckBox* Sorted;
  QCheckBox* Spread;  // mean ± SD of each text's windows, where known

 private:
  class TChart;
  TChart* chart_;
  std::vector<TPerTextSet> sets_;
};

}  // namespace lexaret
