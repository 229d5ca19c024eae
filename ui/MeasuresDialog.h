// The choice of lexical-diversity measures for a run: a check box for each
// measure along the window, grouped by what it is computed from, its
// formula as its tooltip; the measures of each text whole; their
// parameters (MTLD's conventions, MSTTR's segment, HD-D's sample); All and
// None. The choice is kept from one start of the program to the next.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <optional>
#include <vector>

#include "run/ProcessingRun.h"

#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {

// Everything the dialog chooses.
struct TMeasureChoice {
  TMeasureSet along;
  TMeasureOptions options;
};

class TMeasuresDialog : public QDialog {
  Q_OBJECT

 public:
  TMeasuresDialog(const TMeasureChoice& chosen, QWidget* parent);
  // What the boxes and fields hold; the threshold as last accepted while
  // its field holds no valid one (OK refuses to close then).
  TMeasureChoice Chosen() const;

  std::vector<QCheckBox*> Boxes;       // along the window, in the table's order
  std::vector<QCheckBox*> OrderBoxes;  // of each text whole, in their table's order
  QLineEdit* Threshold;
  QCheckBox* Strict;
  QSpinBox* MinimumFactor;
  QComboBox* Combine;  // 0: the mean of the two values; 1: tokens over the mean factor count
  QComboBox* MaCombine;  // MTLD-MA-Bid: 0 all factors' mean length; 1 the mean of the directions' means
  QComboBox* MaWrap;     // MTLD-MA-Wrap: 0 once round the text; 1 over the text twice
  QLineEdit* VocdSeed;
  QSpinBox* Segment;   // 0: the lag
  QSpinBox* HddSample;
  QLabel* Problem;     // why OK did not close the dialog
  // How large the series and measures files of the run would be with the
  // measures ticked, for `settings` (its files and output every).
  void ShowProjectionFor(const TRunSettings& settings);
  QLabel* Projection;
  QPushButton* AllButton;
  QPushButton* NoneButton;
  QPushButton* OkButton;

 private:
  void UpdateProjection();
  std::optional<TRunSettings> projected_;
  TMtldOptions accepted_;
  std::uint64_t acceptedSeed_;
};

// The choice made last (no measure and the defaults the first time), and
// keeping a new one.
TMeasureChoice RememberedMeasures();
void RememberMeasures(const TMeasureChoice& choice);
// The remembered choice and settings forgotten: the first start's defaults.
void ForgetMeasures();

// The button's caption: "Measures..." and how many are chosen.
QString MeasuresCaption(const TMeasureChoice& choice);

}  // namespace lexaret
