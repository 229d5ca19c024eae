/*
 * Builds a row of controls for a figure's size, letters, line width and resolution, and turns them
 * into a figure look and back. Width and height are held in centimetres apart from their boxes,
 * which show them rounded to two decimals in the chosen unit. While the code itself fills the
 * boxes a flag is up, so their signals neither store the rounded value nor drop the preset. A size
 * or letters changed by the user set the preset to Custom.
 */
#include "ui/ExportSize.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

namespace lexaret {

TExportSize::TExportSize(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Preset = new QComboBox(this);
  Preset->setObjectName("ExportPreset");
  // Custom takes index 0, so entry k of the preset table stands at k + 1; SetLook and the handler
  // below both count on this.
  Preset->addItem("Custom");
  for (const TFigurePreset& preset : kFigurePresets) Preset->addItem(preset.name);
  Preset->setToolTip("A journal's column or a slide: its size and letters");
  Width = new QDoubleSpinBox(this);
  Height = new QDoubleSpinBox(this);
  Width->setObjectName("ExportWidth");
  Height->setObjectName("ExportHeight");
  for (QDoubleSpinBox* box : {Width, Height}) {
    box->setDecimals(2);
    box->setSingleStep(0.5);
    // The limits hold in whichever unit is shown: they are not converted when it changes.
    box->setRange(1, 200);
  }
  Unit = new QComboBox(this);
  Unit->setObjectName("ExportUnit");
  Unit->addItems({"cm", "in"});
  Dpi = new QSpinBox(this);
  Dpi->setObjectName("ExportDpi");
  Dpi->setRange(72, 1200);
  Dpi->setValue(300);
  Dpi->setSuffix(" dpi");
  Dpi->setToolTip("Pixels per inch of a PNG: its sharpness, never its layout");
  FontPt = new QDoubleSpinBox(this);
  FontPt->setObjectName("ExportFont");
  FontPt->setRange(4, 48);
  FontPt->setDecimals(1);
  FontPt->setSingleStep(0.5);
  FontPt->setSuffix(" pt");
  FontPt->setToolTip("The letters' size in the figure, in points");
  LineWidthPt = new QDoubleSpinBox(this);
  LineWidthPt->setObjectName("ExportLineWidth");
  LineWidthPt->setRange(0.1, 6);
  LineWidthPt->setDecimals(2);
  LineWidthPt->setSingleStep(0.25);
  LineWidthPt->setSuffix(" pt");
  LineWidthPt->setToolTip("The curves' width of line, in points");
  Pixels = new QLabel(this);
  layout->addWidget(Preset);
  layout->addWidget(Width);
  layout->addWidget(new QLabel("x", this));
  layout->addWidget(Height);
  layout->addWidget(Unit);
  layout->addWidget(new QLabel("letters", this));
  layout->addWidget(FontPt);
  layout->addWidget(new QLabel("lines", this));
  layout->addWidget(LineWidthPt);
  layout->addWidget(Dpi);
  layout->addWidget(Pixels);
  // Filled before the signals are connected, so the defaults run no handler.
  SetLook({});
  auto custom = [this] {
    // Going to index 0 fires the preset's own handler, which returns at once for it, so the value
    // just typed stays.
    if (!syncing_) Preset->setCurrentIndex(0);
    ShowPixels();
  };
  connect(Width, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, custom](double value) {
    if (!syncing_) widthCm_ = value * CmPerUnit();
    custom();
  });
  connect(Height, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, custom](double value) {
    if (!syncing_) heightCm_ = value * CmPerUnit();
    custom();
  });
  connect(FontPt, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, custom);
  connect(Dpi, QOverload<int>::of(&QSpinBox::valueChanged), this, &TExportSize::ShowPixels);
  connect(Preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int k) {
    if (k <= 0 || syncing_) return;
    const TFigurePreset& preset = kFigurePresets[k - 1];
    // Starting from the present look keeps the line width, which a preset does not set.
    TFigureLook look = Look();
    look.widthCm = preset.widthCm;
    look.heightCm = preset.heightCm;
    look.fontPt = preset.fontPt;
    SetLook(look);
    Preset->setCurrentIndex(k);
  });
  // Another unit shows the same size in it.
  connect(Unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    // 8.5 cm shows as 3.35 in, which read back would be 8.509 cm. The flag keeps the handlers from
    // storing that, so a return to cm shows 8.50 again.
    syncing_ = true;
    Width->setValue(widthCm_ / CmPerUnit());
    Height->setValue(heightCm_ / CmPerUnit());
    syncing_ = false;
    ShowPixels();
  });
}

double TExportSize::CmPerUnit() const { return Unit->currentIndex() == 1 ? kCmPerInch : 1; }

TFigureLook TExportSize::Look(TFigureLook look) const {
  look.widthCm = widthCm_;
  look.heightCm = heightCm_;
  look.fontPt = FontPt->value();
  look.lineWidthPt = LineWidthPt->value();
  return look;
}

void TExportSize::SetLook(const TFigureLook& look) {
  syncing_ = true;
  widthCm_ = look.widthCm;
  heightCm_ = look.heightCm;
  Width->setValue(look.widthCm / CmPerUnit());
  Height->setValue(look.heightCm / CmPerUnit());
  FontPt->setValue(look.fontPt);
  LineWidthPt->setValue(look.lineWidthPt);
  Preset->setCurrentIndex(0);
  for (std::size_t k = 0; k < std::size(kFigurePresets); ++k) {
    const TFigurePreset& p = kFigurePresets[k];
    // Sizes match within 0.005 cm, so 8.504 still counts as a preset's 8.5, while the letters must
    // be equal. Line width and resolution play no part.
    if (std::abs(p.widthCm - look.widthCm) < 0.005 && std::abs(p.heightCm - look.heightCm) < 0.005 && p.fontPt == look.fontPt) {
      Preset->setCurrentIndex(static_cast<int>(k) + 1);
    }
  }
  syncing_ = false;
  ShowPixels();
}

int TExportSize::DotsPerInch() const { return Dpi->value(); }

void TExportSize::ShowPixels() {
  const TFigureLook look = Look();
  Pixels->setText(QString("%1 x %2 px").arg(PixelsOf(look.widthCm, Dpi->value())).arg(PixelsOf(look.heightCm, Dpi->value())));
}

}  // namespace lexaret
