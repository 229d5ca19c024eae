// The choice of lexical-diversity measures for a run: a check box for each,
// grouped by what it is computed from, its formula as its tooltip, All and
// None. The choice is kept from one start of the program to the next.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <vector>

#include "stats/Measures.h"

namespace lexaret {

class TMeasuresDialog : public QDialog {
  Q_OBJECT

 public:
  TMeasuresDialog(TMeasureSet chosen, QWidget* parent);
  TMeasureSet Chosen() const;

  std::vector<QCheckBox*> Boxes;  // in the table's order
  QPushButton* AllButton;
  QPushButton* NoneButton;
};

// The measures chosen last (none the first time), and keeping a new choice.
TMeasureSet RememberedMeasures();
void RememberMeasures(TMeasureSet measures);

// The button's caption: "Measures..." and how many are chosen.
QString MeasuresCaption(TMeasureSet measures);

}  // namespace lexaret
