// A figure as a journal prints it: a physical size, letters and lines in
// points. The scenes are laid out in units of their own, for letters of
// kSceneFont units; a figure of letters of F points makes a unit F / 11
// points, so the same figure has the same layout at every resolution and
// in every format, and only its sharpness changes with the dots per inch.
#pragma once

#include <string>

#include "charts/ByText.h"
#include "charts/ChartScene.h"

namespace lexaret {

inline constexpr double kSceneFont = 11;  // the scenes' letters, in their units
inline constexpr double kPointsPerInch = 72, kCmPerInch = 2.54;

struct TFigureLook {
  double widthCm = 17.5, heightCm = 12;
  double fontPt = 8;         // the letters (a journal's 8 to 9 points)
  double lineWidthPt = 0.75; // the curves; the axes and rules are 0.5 points
  // Curves told apart by their pattern as well as by their colour (for
  // greyscale print and readers who do not see every colour).
  bool patterns = true;
  TLegendPlace legend = TLegendPlace::kAbove;
};

// Sizes users ask for by name.
struct TFigurePreset {
  const char* name;
  double widthCm, heightCm, fontPt;
};
inline constexpr TFigurePreset kFigurePresets[] = {
    {"Single column (8.5 cm)", 8.5, 10, 8},
    {"Double column (17.5 cm)", 17.5, 12, 8},
    {"Slide (16:9)", 25.4, 14.29, 12},
};

// The scenes' units a figure is laid out in: its size, and how many points
// a unit is.
struct TFigureFrame {
  double width, height;
  double pointsPerUnit;
};
TFigureFrame FrameOf(const TFigureLook& look);
// Why `look` cannot hold a figure whose scene needs at least `least` units
// (with `extraHeight` units for its title): a sentence naming the smallest
// size at these letters; empty when it can.
std::string TooSmallFor(const TFigureLook& look, TSceneSize least, double extraHeight = 0);
// The pixels of a raster of `look` at `dpi`.
int PixelsOf(double cm, double dpi);

// `scene` laid out for `look` given its widths of line: the curves at the
// look's line width, the axes and rules at half a point.
void SetLineWidths(TScene& scene, const TFigureLook& look);

// The scene as an SVG document of the look's physical size: width and
// height in centimetres, a view box in points, every length and letter
// size in points, the texts as text.
std::string FigureToSvg(const TScene& scene, const TFigureLook& look);

}  // namespace lexaret
