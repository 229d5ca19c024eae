/*
 * Converts a figure's physical look into scene units and back. FrameOf derives the scale from the
 * letter size, and the size check, the line widths and the SVG output all take it from there. Line
 * widths must be set on the scene before FigureToSvg, which writes the scene as it is.
 */
#include "charts/Figure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lexaret {
namespace {

double PointsOf(double cm) { return cm / kCmPerInch * kPointsPerInch; }

std::string Decimal(double value, int decimals) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  std::string out(text, end);
  // Zeros are cut only after a decimal point: 12.00 becomes 12, but a 100 without decimals must
  // not shrink to 1.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

}  // namespace

TFigureFrame FrameOf(const TFigureLook& look) {
  // With 8 pt letters a unit is 8 / 11 = 0.727 points, so 17.5 cm (496.1 points) is about 682
  // units wide.
  const double pointsPerUnit = look.fontPt / kSceneFont;
  return {PointsOf(look.widthCm) / pointsPerUnit, PointsOf(look.heightCm) / pointsPerUnit, pointsPerUnit};
}

std::string TooSmallFor(const TFigureLook& look, TSceneSize least, double extraHeight) {
  const TFigureFrame frame = FrameOf(look);
  // The 1e-9 keeps rounding in the conversions from refusing a figure of exactly the least size.
  if (frame.width + 1e-9 >= least.width && frame.height + 1e-9 >= least.height + extraHeight) return {};
  // The least size in cm at these letters, rounded up to a millimetre.
  auto cm = [&](double units) { return std::ceil(units * frame.pointsPerUnit / kPointsPerInch * kCmPerInch * 10) / 10; };
  return "A figure of " + Decimal(look.widthCm, 2) + " by " + Decimal(look.heightCm, 2) + " cm cannot hold this chart in letters of " +
         Decimal(look.fontPt, 2) + " pt: it needs at least " + Decimal(cm(least.width), 1) + " by " +
         Decimal(cm(least.height + extraHeight), 1) + " cm, or smaller letters.";
}

int PixelsOf(double cm, double dpi) { return static_cast<int>(std::lround(cm / kCmPerInch * dpi)); }

void SetLineWidths(TScene& scene, const TFigureLook& look) {
  const double pointsPerUnit = FrameOf(look).pointsPerUnit;
  scene.curveWidth = look.lineWidthPt / pointsPerUnit;
  scene.ruleWidth = 0.5 / pointsPerUnit;
}

std::string FigureToSvg(const TScene& scene, const TFigureLook& look) {
  return SceneToSvg(scene, Decimal(look.widthCm, 3) + "cm", Decimal(look.heightCm, 3) + "cm", FrameOf(look).pointsPerUnit);
}

}  // namespace lexaret
