// The size of an exported figure, in pixels or in centimetres at a chosen
// resolution: a journal asks for "8.5 cm at 600 dpi", a slide for pixels.
// The pixels are what the export reads; centimetres are kept in step with
// them, and a change of resolution keeps the size in the unit shown.
#pragma once

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace lexaret {

class TExportSize : public QWidget {
 public:
  explicit TExportSize(QWidget* parent);

  QSpinBox* Width;           // pixels
  QSpinBox* Height;
  QDoubleSpinBox* WidthCm;   // shown instead with "cm" chosen
  QDoubleSpinBox* HeightCm;
  QComboBox* Unit;           // "px" or "cm"
  QSpinBox* Dpi;             // pixels per inch

 private:
  void PixelsChanged();
  void CentimetresChanged();
  void DpiChanged();
  void UnitChanged();
  bool syncing_ = false;
};

}  // namespace lexaret
