// The charts as plain drawing primitives, built from the result files' data
// without any toolkit: the window paints a scene with QPainter, and the same
// scene is written as SVG for export. Values are decimated to the least and
// greatest per pixel column, so a chart of ten million points costs a pass
// over the visible ones and never loses a spike.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "charts/Axis.h"
#include "charts/ResultFiles.h"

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
  struct TPolyline {
    std::vector<TPoint> points;
    TColor color;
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
  std::vector<TRect> rects;
  std::vector<TLine> lines;
  std::vector<TPolyline> polylines;
  std::vector<TText> texts;
};

// The first token number at or above `value`, for any double (NaN and
// negatives give 0, what lies past 2^64 - 1 gives 2^64 - 1).
std::uint64_t TokenAtOrAbove(double value);

// The least and greatest value of the points in one pixel column.
struct TColumnRange {
  double min = 0, max = 0;
  bool any = false;
};

// Splits the token range [from, to] into `columns` equal columns and keeps,
// for each, the least and greatest of `values` over the points whose token
// falls in it. `tokens` ascends.
// `blocks`, when it covers `values`, gives the same ranges sooner.
template <class T>
std::vector<TColumnRange> MinMaxColumns(const std::vector<std::uint64_t>& tokens, const std::vector<T>& values,
                                        double from, double to, int columns,
                                        const TBlockSummary<T>* blocks = nullptr);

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

// The three charts along the text, stacked, for tokens [from, to].
TScene BuildSeriesScene(const TSeriesData& data, double from, double to, double width, double height,
                        const std::vector<TBoundary>& boundaries, const TNumberStyle& style = {});
// The chart area of the series scene's panels, for mapping the mouse.
double SeriesPlotLeft();
double SeriesPlotRight(double width);
// The three distributions as bar charts, stacked, with a note of what they
// count.
TScene BuildDistributionScene(const std::vector<TDistribution>& distributions, double width, double height,
                              const TNumberStyle& style = {});

// The scene as an SVG document.
std::string SceneToSvg(const TScene& scene);

}  // namespace lexaret
