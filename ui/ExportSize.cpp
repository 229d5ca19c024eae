/*
 * Holds one size twice, as whole pixels and as centimetres, and recomputes one pair from the other
 * through the resolution whenever a box changes. Both pairs exist all the time; the unit chosen
 * decides which is visible and which is kept when the resolution changes. A shared flag, set
 * during each update, stops the boxes' own change signals from starting the opposite conversion.
 */
#include "ui/ExportSize.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

namespace lexaret {

namespace {

constexpr double kCmPerInch = 2.54;
constexpr int kFewestPixels = 100, kMostPixels = 10000;

}  // namespace

TExportSize::TExportSize(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Width = new QSpinBox(this);
  Height = new QSpinBox(this);
  WidthCm = new QDoubleSpinBox(this);
  HeightCm = new QDoubleSpinBox(this);
  for (QSpinBox* box : {Width, Height}) box->setRange(kFewestPixels, kMostPixels);
  for (QDoubleSpinBox* box : {WidthCm, HeightCm}) {
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->hide();
  }
  Width->setValue(1600);
  Height->setValue(1000);
  Unit = new QComboBox(this);
  Unit->setObjectName("ExportUnit");
  Unit->addItems({"px", "cm"});
  Unit->setToolTip("The size in pixels, or in centimetres at the resolution beside it");
  Dpi = new QSpinBox(this);
  Dpi->setObjectName("ExportDpi");
  Dpi->setRange(72, 1200);
  Dpi->setValue(96);
  Dpi->setSuffix(" dpi");
  Dpi->setToolTip("Pixels per inch: the printed size of a PNG, the page size of a PDF");
  layout->addWidget(new QLabel("Export size:", this));
  layout->addWidget(Width);
  layout->addWidget(WidthCm);
  layout->addWidget(new QLabel("x", this));
  layout->addWidget(Height);
  layout->addWidget(HeightCm);
  layout->addWidget(Unit);
  layout->addWidget(Dpi);
  // Needs Unit and Dpi to exist already. With "px" first in the list, 1600 pixels at 96 dpi give
  // 42.33 cm.
  DpiChanged();  // the centimetres' range and values for the first resolution
  connect(Width, QOverload<int>::of(&QSpinBox::valueChanged), this, &TExportSize::PixelsChanged);
  connect(Height, QOverload<int>::of(&QSpinBox::valueChanged), this, &TExportSize::PixelsChanged);
  connect(WidthCm, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &TExportSize::CentimetresChanged);
  connect(HeightCm, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &TExportSize::CentimetresChanged);
  connect(Dpi, QOverload<int>::of(&QSpinBox::valueChanged), this, &TExportSize::DpiChanged);
  connect(Unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TExportSize::UnitChanged);
}

void TExportSize::PixelsChanged() {
  // Without this check the rounded centimetres would be converted back: 1000 pixels at 600 dpi
  // show as 4.23 cm, which would return as 999 pixels.
  if (syncing_) return;
  syncing_ = true;
  const double cmPerPixel = kCmPerInch / Dpi->value();
  WidthCm->setValue(Width->value() * cmPerPixel);
  HeightCm->setValue(Height->value() * cmPerPixel);
  syncing_ = false;
}

void TExportSize::CentimetresChanged() {
  if (syncing_) return;
  syncing_ = true;
  const double pixelsPerCm = Dpi->value() / kCmPerInch;
  // Rounded to the nearest pixel: 8.5 cm at 600 dpi is 2007.87, so 2008. The box's range limits
  // the result.
  Width->setValue(static_cast<int>(std::lround(WidthCm->value() * pixelsPerCm)));
  Height->setValue(static_cast<int>(std::lround(HeightCm->value() * pixelsPerCm)));
  syncing_ = false;
}

void TExportSize::DpiChanged() {
  // Centimetres reach as far as the pixels do at this resolution.
  const double cmPerPixel = kCmPerInch / Dpi->value();
  const bool inCm = Unit->currentIndex() == 1;
  const double widthCm = WidthCm->value(), heightCm = HeightCm->value();
  // A narrower range can change the centimetres by itself; the flag keeps that from overwriting
  // the pixels, which the "px" case below still reads.
  syncing_ = true;
  for (QDoubleSpinBox* box : {WidthCm, HeightCm}) box->setRange(kFewestPixels * cmPerPixel, kMostPixels * cmPerPixel);
  syncing_ = false;
  if (inCm) {
    // The printed size stays; the pixels follow the resolution.
    syncing_ = true;
    // A size beyond the new range is cut to it: 42.33 cm becomes 21.17 at 1200 dpi.
    WidthCm->setValue(widthCm);
    HeightCm->setValue(heightCm);
    syncing_ = false;
    // The flag must be down by now, or this call would return at once.
    CentimetresChanged();
  } else {
    PixelsChanged();
  }
}

// Only swaps which boxes show; no conversion is needed, as both pairs are already in step.
void TExportSize::UnitChanged() {
  const bool inCm = Unit->currentIndex() == 1;
  Width->setVisible(!inCm);
  Height->setVisible(!inCm);
  WidthCm->setVisible(inCm);
  HeightCm->setVisible(inCm);
}

}  // namespace lexaret
