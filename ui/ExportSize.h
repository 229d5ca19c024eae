// An exported figure's physical size and letters: a journal asks for
// "8.5 cm wide, 8 pt letters, 600 dpi", a slide for 16:9. The size is in
// centimetres or inches; the resolution sets only how many pixels a PNG
// has (shown beside it) and never the layout.
#pragma once

#include <QWidget>

#include "charts/Figure.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace lexaret {

class TExportSize : public QWidget {
 public:
  explicit TExportSize(QWidget* parent);
  // The size, letters and lines chosen (its patterns and legend as given).
  TFigureLook Look(TFigureLook look = {}) const;
  void SetLook(const TFigureLook& look);
  int DotsPerInch() const;

  QComboBox* Preset;        // a journal's column, a slide, or Custom (0)
  QDoubleSpinBox* Width;    // in Unit's
  QDoubleSpinBox* Height;
  QComboBox* Unit;          // "cm" (0) or "in" (1)
  QSpinBox* Dpi;            // pixels per inch of a PNG
  QDoubleSpinBox* FontPt;   // the letters, in points
  QDoubleSpinBox* LineWidthPt;  // the curves, in points
  QLabel* Pixels;           // the PNG's pixels at this resolution

 private:
  double CmPerUnit() const;
  void ShowPixels();
  bool syncing_ = false;
  // The size itself, whatever unit shows it (an inch's two decimals would
  // move 17.5 cm to 17.5006).
  double widthCm_ = 0, heightCm_ = 0;
};

}  // namespace lexaret
