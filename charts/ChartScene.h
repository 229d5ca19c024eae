// The charts as plain drawing primitives, built from the result files' data
// without any toolkit: the window paints a scene with QPainter, and the same
// scene is written as SVG for export. Values are decimated to the least and
// greatest per pixel column, so a chart of a billion points costs a pass
// over their block summaries and never loses a spike.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "charts/Axis.h"
#include "charts/Columns.h"
#include "charts/ResultFiles.h"
#include "charts/Series.h"

namespace lexaret {

struct TColor {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct TScene {
  struct TPoint {
    double x, y;
  };
  struct TLine {
    TPoint from, to;
    TColor color;
    bool dashed = false;
  };
  // The patterns of lines beside their colours, so that curves of one
  // colour still differ.
  enum class TDash { kSolid, kDashed, kDotted, kDashDot };
  // Shapes along a curve, so that curves of one grey still differ.
  enum class TMarker { kNone, kCircle, kSquare, kTriangle, kDiamond, kCross };
  struct TPolyline {
    std::vector<TPoint> points;
    TColor color;
    TDash dash = TDash::kSolid;
    TMarker marker = TMarker::kNone;
    std::vector<TPoint> marks;  // where its markers stand
  };
  enum class TAlign { kLeft, kCenter, kRight };
  struct TText {
    TPoint at;  // the baseline's point given by align
    std::string text;  // UTF-8
    TAlign align = TAlign::kLeft;
    TColor color;
  };
  struct TRect {
    double x, y, width, height;
    TColor fill;
  };
  double width = 0, height = 0;
  // The curves' and the rules' (axes, grid, boundaries) widths of line.
  double curveWidth = 1, ruleWidth = 1;
  std::vector<TRect> rects;
  std::vector<TLine> lines;
  std::vector<TPolyline> polylines;
  std::vector<TText> texts;
  // The series scenes: each panel's value axis' decimals, so that a
  // read-out shows one digit more than the axis.
  std::vector<int> panelDecimals;
  // The series scenes: where the plots begin (SeriesPlotLeft() or more,
  // when value labels need the room), for mapping the mouse.
  double plotLeft = 0;
};

// A file boundary on the token axis and the name of the file that starts
// there.
struct TBoundary {
  std::uint64_t token;
  std::string name;
  bool secondPass = false;  // where the second pass begins
};
// The boundaries of the series' two passes from the averages file's rows
// (header first): each file's tokens, the files in order, twice.
std::vector<TBoundary> BoundariesFromAverages(const std::vector<std::vector<std::string>>& rows);
// The last token of the first pass (0 when the rows tell none): the
// windows up to it are the first pass's; after it come the windows across
// the passes' join and the second pass.
std::uint64_t FirstPassEnd(const std::vector<std::vector<std::string>>& rows);

// The least size the views are laid out at: a window's charts keep to it
// (the window scrolls), and a smaller export is this picture shrunk.
struct TSceneSize {
  double width, height;
};
inline constexpr TSceneSize kSmallestScene{320, 300};

// A panel's value axis as a figure's settings fix it, [low, high]; its
// data's own range where low is not below high (NaN by default).
struct TValueRange {
  double low = std::numeric_limits<double>::quiet_NaN(), high = std::numeric_limits<double>::quiet_NaN();
  bool Fixed() const { return low < high; }
};

// The three charts along the text, stacked, for tokens [from, to]; `fixed`
// the value axes of its first panels (types, hapax legomena, entropy).
TScene BuildSeriesScene(const TSeries& series, double from, double to, double width, double height,
                        const std::vector<TBoundary>& boundaries, const TNumberStyle& style = {},
                        const std::vector<TValueRange>& fixed = {});
// The chart area of the series scene's panels, for mapping the mouse (the
// least left; a scene's own is its plotLeft).
double SeriesPlotLeft();
double SeriesPlotRight(double width);
// The three distributions as bar charts, stacked, with a note of what they
// count.
TScene BuildDistributionScene(const std::vector<TDistribution>& distributions, double width, double height,
                              const TNumberStyle& style = {});

// `text` where a chart would be: why it cannot be drawn.
TScene MessageScene(double width, double height, const std::string& text);

// The height of the band above a scene `width` wide that holds `title`,
// in as many lines as it needs (0 for none): a title is never cut.
double TitleBand(const std::string& title, double width);
// `scene` below a band of TitleBand's height holding `title` (the picture
// grows by the band): the exported figure says what it shows.
TScene WithTitle(const TScene& scene, const std::string& title, double band);

// The look of the k-th of many curves: one of 12 distinct colours, then
// one of 4 patterns, so that no two of the first 48 look alike.
TColor CurveColor(std::size_t k);
TScene::TDash CurveDash(std::size_t k);
// The k-th curve's colour, pattern and marker. Without `patterns` as
// CurveColor and CurveDash (on screen); with them (for print) patterns and
// markers from the first curves on, so that curves differ in greyscale.
struct TCurveLook {
  TColor color;
  TScene::TDash dash;
  TScene::TMarker marker;
};
TCurveLook CurveLook(std::size_t k, bool patterns);
// A marker's size across, in the scene's units.
inline constexpr double kMarkerSize = 5;
inline constexpr std::size_t kDistinctCurves = 48;
inline constexpr std::size_t kDistinctColours = 12;  // look k has colour k % 12

// The scene as an SVG document whose width and height attributes are
// `width` and `height` ("17.5cm"), each unit of the scene `unit` units of
// the view box (so that the box is in points for a figure).
std::string SceneToSvg(const TScene& scene, const std::string& width, const std::string& height, double unit);
// At the scene's own size, in pixels.
std::string SceneToSvg(const TScene& scene);

}  // namespace lexaret
