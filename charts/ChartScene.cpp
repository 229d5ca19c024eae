/*
 * Turns series, per-text curves and distributions into lists of rectangles, lines, polylines and
 * texts in pixel coordinates, y growing downward, and writes such a list as SVG. The chart
 * builders share one course: divide the height into panels, reduce the data to about one column a
 * pixel, find the value ticks, widen the left margin if their labels need it, then draw. The
 * margin decides the number of columns, so data reduced for the old margin is taken again once it
 * moves. Value and token ranges become divisors in the mapping to pixels, so they go through
 * WidenRange or have a least size first. Nothing is kept between calls: a scene is built from its
 * arguments alone and returned by value.
 */
#include "charts/ChartScene.h"

#include <algorithm>
#include <deque>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "charts/Axis.h"
#include "charts/ByText.h"
#include "numeric/NumberText.h"

namespace lexaret {
namespace {

// The margins: tick labels left of the plots, file names in a band above
// them (never over the data), the token axis's labels and title below.
constexpr double kLeft = 80, kRight = 16, kTop = 44, kBottom = 40, kGap = 30, kNames = 16;
// kBoundary marks the start of a file and also colours the text of MessageScene; the start of the
// second pass has kPass instead.
constexpr TColor kAxis{90, 90, 90}, kText{20, 20, 20}, kBoundary{200, 120, 0}, kBack{255, 255, 255};
constexpr TColor kPass{120, 60, 160}, kGrid{228, 228, 228};
// BuildDistributionScene indexes this by panel without a check of its own beyond d < 3, so it
// needs at least three entries.
constexpr TColor kMeasureColors[3] = {{31, 119, 180}, {44, 160, 44}, {214, 39, 40}};
// Distinct colours for the curves of the texts, in turn, and for the measures.
constexpr TColor kCurveColors[] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {148, 103, 189}, {255, 127, 14},
                                   {23, 190, 207}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127}, {188, 189, 34}};


// Six significant digits, not six decimals: 1234.567 gives 1234.57. std::to_chars ignores the
// locale, so the decimal point stays a point, as SVG needs. It writes no terminating zero, hence
// the string made from the pointer it returns.
std::string Short(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

// One pass over the input, so the ampersand of an entity just written is not escaped again. The
// bytes of multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A tick's label under it, kept inside the picture's width.
TScene::TText BelowTick(double x, double bottom, std::string text, double width) {
  // Both bounds include width / 2, which keeps the lower from passing the upper, as std::clamp
  // requires. In a picture 320 wide, a label 40 wide may be centred from 21 to 299, so one for a
  // tick at 304 moves to 299. A label wider than the picture is centred in it. The width is
  // measured before the text is moved away.
  const double half = TextWidth(text) / 2;
  x = std::clamp(x, std::min(half + 1, width / 2), std::max(width - half - 1, width / 2));
  return {{x, bottom + 16}, std::move(text), TScene::TAlign::kCenter, kText};
}

// Light lines across the plot at the ticks, and the ticks' labels on the
// left (`vertical`: the value axis) or below.
void AddValueAxis(TScene& scene, const TTicks& ticks, double left, double right, double top, double bottom,
                  double low, double high, const TNumberStyle& style) {
  // Low falls on the bottom and high on the top: with a range of 0 to 10 between top 44 and bottom
  // 144, the value 2.5 is drawn at y = 119. High must differ from low, since their difference is
  // the divisor. The labels end 6 pixels left of the plot, which is part of the 12 pixels the
  // builders add to the widest label.
  for (double value : ticks.values) {
    const double y = bottom - (value - low) / (high - low) * (bottom - top);
    scene.lines.push_back({{left, y}, {right, y}, kGrid});
    scene.texts.push_back({{left - 6, y + 4}, TickLabel(value, ticks.decimals, style), TScene::TAlign::kRight, kText});
  }
}

void AddTokenGrid(TScene& scene, const TTicks& ticks, double left, double right, double top, double bottom,
                  double from, double to) {
  // No labels here: stacked panels share one token axis, and the builders label it once under the
  // last plot.
  for (double value : ticks.values) {
    const double x = left + (value - from) / (to - from) * (right - left);
    scene.lines.push_back({{x, top}, {x, bottom}, kGrid});
  }
}

// `all` widened to take in every column's range.
void AddToRange(TColumnRange& all, const std::vector<TColumnRange>& ranges) {
  // A column without values has `any` unset, and its min and max are not to be read. If no column
  // has values, `all` stays as it was.
  for (const TColumnRange& range : ranges) {
    if (range.any) all.Widen(range.min, range.max);
  }
}

// A panel's value range (widened) and its ticks, for `height` pixels.
TTicks PanelTicks(const std::vector<TColumnRange>& ranges, bool whole, double height, const TNumberStyle& style,
                  double& low, double& high) {
  // Low and high are results; what they held before is not read. The caller must map its values
  // with these two, not with the data's own range, or curve and ticks would no longer agree.
  TColumnRange all;
  AddToRange(all, ranges);
  low = all.min;
  high = all.max;
  WidenRange(low, high);
  return FittingTicks(low, high, height, false, style, whole);
}

void AddPanel(TScene& scene, const char* title, const std::vector<TColumnRange>& ranges, bool whole, double from,
              double to, double top, double height, TColor color, const TTicks& tokenTicks,
              const TNumberStyle& style, double left) {
  const double right = scene.width - kRight, bottom = top + height;
  double low, high;
  const TTicks valueTicks = PanelTicks(ranges, whole, height, style, low, high);
  // The range arrives as the caller was asked for it and is widened here just as BuildSeriesScene
  // widens its own copy, so the grid lines meet the tick marks under the last plot.
  WidenRange(from, to);
  AddTokenGrid(scene, tokenTicks, left, right, top, bottom, from, to);
  AddValueAxis(scene, valueTicks, left, right, top, bottom, low, high, style);
  // One entry a panel, in the order the panels are added, so the index of a panel is also its
  // index here.
  scene.panelDecimals.push_back(valueTicks.decimals);
  scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
  scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
  scene.texts.push_back({{left, top - 6}, title, TScene::TAlign::kLeft, kText});
  // Values past what WidenRange keeps are drawn at its edge.
  auto y = [&](double value) { return bottom - (std::clamp(value, low, high) - low) / (high - low) * height; };
  TScene::TPolyline line{{}, color};
  // Column c is one pixel wide and drawn at its middle: with left at 80, column 3 stands at x =
  // 83.5. Its least and greatest values become two points at the same x, so a spike inside the
  // column shows as a vertical stroke; equal values give a single point. Columns without values
  // add no point, and the line runs straight across them.
  for (std::size_t c = 0; c < ranges.size(); ++c) {
    if (!ranges[c].any) continue;
    const double x = left + static_cast<double>(c) + 0.5;
    line.points.push_back({x, y(ranges[c].min)});
    if (ranges[c].max != ranges[c].min) line.points.push_back({x, y(ranges[c].max)});
  }
  if (!line.points.empty()) scene.polylines.push_back(std::move(line));
}

}  // namespace

namespace {
// Twelve colours far apart (a qualitative palette for print and screen).
constexpr TColor kTwelve[kDistinctColours] = {{31, 119, 180},  {214, 39, 40},  {44, 160, 44},   {148, 103, 189},
                                {255, 127, 14},  {23, 190, 207}, {140, 86, 75},   {227, 119, 194},
                                {127, 127, 127}, {188, 189, 34}, {0, 0, 128},     {128, 0, 0}};
}  // namespace

// The colour changes fastest and the pattern after a full turn of colours: k = 30 has colour 6 and
// pattern 2, dotted. From k = 48 on the looks repeat.
TColor CurveColor(std::size_t k) { return kTwelve[k % std::size(kTwelve)]; }
// The cast relies on TDash having four enumerators numbered from 0 in order.
TScene::TDash CurveDash(std::size_t k) { return static_cast<TScene::TDash>((k / std::size(kTwelve)) % 4); }

// `at` runs on through both passes. Files of 100 and 50 tokens give boundaries at 0, 100, 150 and
// 250, the one at 150 flagged as the second pass. The result is therefore in ascending order,
// which BuildSeriesScene relies on. Rows after the header need at least two cells, path and count.
std::vector<TBoundary> BoundariesFromAverages(const std::vector<std::vector<std::string>>& rows) {
  std::vector<TBoundary> boundaries;
  std::uint64_t at = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // Stays 0 when the count does not begin with a digit or does not fit, since std::from_chars
      // then leaves it alone; the next file starts at the same token.
      std::uint64_t tokens = 0;
      const std::string& count = rows[r][1];
      std::from_chars(count.data(), count.data() + count.size(), tokens);
      std::string name = rows[r][0];
      const std::size_t slash = name.find_last_of("/\\");
      if (slash != std::string::npos) name.erase(0, slash + 1);
      // The flag goes to the first file of the second pass and not to the files after it, which
      // are drawn like those of the first pass.
      boundaries.push_back({at, name, pass == 1 && r == 1});
      at += tokens;
    }
  }
  return boundaries;
}

// Skips the header and reads the counts as BoundariesFromAverages does, so the sum equals the
// token of its boundary with secondPass set: 150 for files of 100 and 50 tokens. The two must keep
// reading the rows alike.
std::uint64_t FirstPassEnd(const std::vector<std::vector<std::string>>& rows) {
  std::uint64_t end = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::uint64_t tokens = 0;
    std::from_chars(rows[r][1].data(), rows[r][1].data() + rows[r][1].size(), tokens);
    end += tokens;
  }
  return end;
}

double SeriesPlotLeft() { return kLeft; }
// The right margin is fixed, so this edge follows from the width alone, while the left one can
// move with the labels.
double SeriesPlotRight(double width) { return width - kRight; }

TScene BuildSeriesScene(const TSeries& series, double from, double to, double width, double height,
                        const std::vector<TBoundary>& boundaries, const TNumberStyle& style) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  double left = kLeft;
  const double right = width - kRight;
  // At least one panel, so that a series without names does not lead to a division by zero.
  const double panels = static_cast<double>(std::max<std::size_t>(1, series.Names().size()));
  // With height 444 and three panels, 444 - 44 - 40 - 60 leaves 300, so 100 pixels a panel, the
  // tops at 44, 174 and 304 and the bottom at 404. Where less than 10 pixels a panel would be
  // left, 10 are used and the drawing needs more than the given height.
  const double panel = std::max(10.0, (height - kTop - kBottom - (panels - 1) * kGap) / panels);
  const double bottom = kTop + panels * panel + (panels - 1) * kGap;
  // The range as asked for is kept for reading the columns and for AddPanel; the widened one
  // serves the ticks and the file lines, where its span is a divisor.
  const double shownFrom = from, shownTo = to;
  WidenRange(from, to);
  TMeasureColumns columns = series.Columns(shownFrom, shownTo, static_cast<std::size_t>(std::max(1.0, right - left)));
  // Value labels wider than the margin widen it (a narrow range needs many
  // decimals: -0.2169999998), up to half the picture; the columns are then
  // taken again for the narrower plot.
  double widest = 0;
  for (std::size_t m = 0; m < columns.size() && m < series.Names().size(); ++m) {
    double low, high;
    const TTicks ticks = PanelTicks(columns[m], !series.IsMeasures() && m < 2, panel, style, low, high);
    for (double value : ticks.values) widest = std::max(widest, TextWidth(TickLabel(value, ticks.decimals, style)));
  }
  // The 12 pixels are the 6 between label and plot and 6 more at the picture's edge: labels 90
  // wide move the left edge from 80 to 102. A column's index is its distance in pixels from the
  // left edge, so without taking the columns again the curves would run past the right edge.
  if (widest + 12 > left) {
    left = std::min(width / 2, widest + 12);
    columns = series.Columns(shownFrom, shownTo, static_cast<std::size_t>(std::max(1.0, right - left)));
  }
  // Set after the margin is final; a mouse position mapped with any earlier value would give the
  // wrong token.
  scene.plotLeft = left;
  const TTicks tokenTicks = FittingTicks(from, to, right - left, true, style, true);
  // Panels stacked down the picture, one a value: types, hapax legomena and
  // entropy, or the chosen measures.
  const std::size_t count = series.Names().size();
  for (std::size_t m = 0; m < count; ++m) {
    // In the standard three charts the first two values are counts and get whole-number ticks;
    // chosen measures may have fractions.
    const bool whole = !series.IsMeasures() && m < 2;
    const TColor color = series.IsMeasures() || m >= std::size(kMeasureColors) ? kCurveColors[m % std::size(kCurveColors)]
                                                                             : kMeasureColors[m];
    AddPanel(scene, series.Names()[m].c_str(), columns[m], whole, shownFrom, shownTo,
             kTop + static_cast<double>(m) * (panel + kGap), panel, color, tokenTicks, style, left);
  }
  const double span = to - from;
  // The files: a line through the plots where each starts, its name in the
  // band above them, left out where it would touch the name before.
  double namesEnd = -1e300;
  // Names must be offered from left to right, because namesEnd knows only the last one drawn. A
  // name left out does not move it, so the next one is still measured against the last visible
  // name.
  auto name = [&](double x, const std::string& text, TColor color) {
    // A name that would run past the right edge ends at its line instead.
    const double w = TextWidth(text);
    // Callers pass a point 3 pixels right of the line, so taking off 6 puts the name's end 3
    // pixels left of it. In a picture 320 wide, a name 60 wide for a line at 300 comes in at 303
    // and would end at 363; it is drawn from 237 to 297 instead.
    if (x + w > width - 2) x = std::max(0.0, x - 6 - w);
    if (x < namesEnd) return;
    scene.texts.push_back({{x, kNames}, text, TScene::TAlign::kLeft, color});
    namesEnd = x + w + 8;
  };
  const TBoundary* before = nullptr;  // the file the view starts in
  // The boundaries ascend, so the last one before the view is the file it starts in. A boundary
  // exactly at the view's start is not taken, since it gets a line and a name of its own below.
  for (const TBoundary& boundary : boundaries) {
    if (static_cast<double>(boundary.token) < from) before = &boundary;
  }
  // Placed first because it stands leftmost; a file starting just inside the view then keeps its
  // line but may lose its name.
  if (before != nullptr) name(left, before->secondPass ? "pass 2: " + before->name : before->name, kBoundary);
  for (const TBoundary& boundary : boundaries) {
    const double token = static_cast<double>(boundary.token);
    if (token < from || token > to) continue;
    const double x = left + (token - from) / span * (right - left);
    const TColor color = boundary.secondPass ? kPass : kBoundary;
    // Files get a dashed line, the second pass a solid one. It begins 4 pixels under the names'
    // baseline and runs through the gaps between the panels.
    scene.lines.push_back({{x, kNames + 4}, {x, bottom}, color, !boundary.secondPass});
    name(x + 3, boundary.secondPass ? "pass 2: " + boundary.name : boundary.name, color);
  }
  // The token axis: its ticks under the last plot, its title under them.
  for (double value : tokenTicks.values) {
    const double x = left + (value - from) / span * (right - left);
    scene.lines.push_back({{x, bottom}, {x, bottom + 4}, kAxis});
    scene.texts.push_back(BelowTick(x, bottom, TickLabel(value, tokenTicks.decimals, style), width));
  }
  scene.texts.push_back({{(left + right) / 2, bottom + 32}, "token", TScene::TAlign::kCenter, kText});
  return scene;
}


// A trailing mean over the lines whose token lies in (x - smoothing, x], kept as a running sum.
// With smoothing 100 and lines at 50, 100 and 150, the point at 150 is the mean of the last two.
// Smoothing must be above 0: otherwise the value just added would be dropped too and front() read
// from an empty deque. The tokens must ascend, as old values leave from the front alone.
std::vector<std::pair<double, double>> SmoothedCurve(const TTextCurve& curve, std::size_t measure, std::uint64_t smoothing,
                                                double from, double to) {
  std::vector<std::pair<double, double>> points;
  std::deque<std::pair<double, double>> window;
  double sum = 0;
  for (std::size_t k = curve.begin; k < curve.end; ++k) {
    const TSeriesLine line = curve.series->Line(k);
    const double x = static_cast<double>(line.token - curve.offset), value = line.values[measure];
    // True for NaN alone. One NaN in the sum would spoil the means after it, even once it had left
    // the window.
    if (value != value) continue;
    window.emplace_back(x, value);
    sum += value;
    while (window.front().first <= x - static_cast<double>(smoothing)) {
      sum -= window.front().second;
      window.pop_front();
    }
    // The walk begins at the curve's start and not at `from`, so the first points in view already
    // average the lines before it. Near the start of the text the window is not yet full, and the
    // divisor is the number of values it holds.
    if (x >= from && x <= to) points.emplace_back(x, sum / static_cast<double>(window.size()));
  }
  return points;
}

TScene BuildByTextScene(const std::vector<TTextCurve>& curves, double from, double to, double width, double height,
                        const TNumberStyle& style, std::uint64_t smoothing) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  double left = kLeft;
  const double right = width - kRight;
  // The legend first, in rows across the top: a colour, the text, its set
  // when there are several, and its averages; a line too long for the
  // picture is cut.
  bool severalSets = false;
  // curves.front() is read inside the loop, so an empty vector does no harm here.
  for (const TTextCurve& curve : curves) severalSets = severalSets || curve.set != curves.front().set;
  double x = kLeft, y = 14;
  if (smoothing > 0) {
    scene.texts.push_back({{kLeft, y},
                           ElideText("each curve the moving average over " +
                                         TickLabel(static_cast<double>(smoothing), 0, style) + " tokens",
                                     right - kLeft),
                           TScene::TAlign::kLeft, kAxis});
    y += 16;
  }
  // The legend takes a third of the picture at most; the texts past it are
  // counted (the window's list names them all).
  const double legendEnd = std::max(14.0, height / 3);
  // A look equal to the greatest size_t means none was given, and the curve's position decides.
  // Swatch and curve both ask here, which keeps the legend true to the plots.
  auto lookOf = [&](std::size_t c) { return curves[c].look != static_cast<std::size_t>(-1) ? curves[c].look : c; };
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const TTextCurve& curve = curves[c];
    std::string label = (severalSets ? curve.set + ": " : "") + curve.name + " (" + AveragesText(curve, style) + ")";
    // An entry takes 22 pixels of swatch, 4 of space, its label and 14 before the next. With the
    // right edge at 800, a label 180 wide at x = 600 would reach 820 and goes to the next row. An
    // entry already at the row's start does not wrap, which would leave an empty row; it is cut by
    // ElideText instead.
    if (x + 26 + TextWidth(label) + 14 > right && x > kLeft) {
      x = kLeft;
      y += 16;
    }
    label = ElideText(label, right - x - 26);
    const double w = 26 + TextWidth(label) + 14;
    // The row at y is used for the count itself. With height 300 the limit is 100, so the rows at
    // 14 to 78 hold entries and the one at 94 holds the count; stopping at the seventh of 10
    // curves says 4 more. The last curve is exempt, since its own entry needs no more rows than a
    // count would. The curves left out here are still drawn.
    if (y + 16 > legendEnd && c + 1 < curves.size()) {
      scene.texts.push_back({{x, y}, "... and " + std::to_string(curves.size() - c) + " more texts", TScene::TAlign::kLeft, kAxis});
      break;
    }
    // A swatch of the curve: its colour and its pattern.
    TScene::TPolyline swatch{{{x, y - 5}, {x + 22, y - 5}}, CurveColor(lookOf(c)), CurveDash(lookOf(c))};
    scene.polylines.push_back(std::move(swatch));
    scene.texts.push_back({{x + 26, y}, label, TScene::TAlign::kLeft, kText});
    x += w;
  }
  // The plots start below the last legend row, with room for the first panel's title, so the
  // legend must be laid out before the panel height is known.
  const double top0 = y + 30;
  const double panel = std::max(10.0, (height - top0 - kBottom - 2 * kGap) / 3);
  const double bottom = top0 + 3 * panel + 2 * kGap;
  WidenRange(from, to);
  std::size_t columns = 0;
  // Each curve's least and greatest value per pixel column, as along the
  // text.
  std::vector<TMeasureColumns> ranges;
  // Reads `left` at the time of the call, so it must run again after the margin moves. It also
  // sets `columns`, by which the smoothed curves are placed.
  const auto takeColumns = [&] {
    columns = static_cast<std::size_t>(std::max(1.0, right - left));
    ranges.clear();
    for (const TTextCurve& curve : curves) {
      ranges.push_back(curve.series->Columns(curve.begin, curve.end, curve.offset, from, to, columns));
    }
  };
  takeColumns();
  // Smoothed: each curve's means, their range the panel's, one point a
  // pixel column (the column's last).
  std::vector<std::vector<std::vector<std::pair<double, double>>>> smooth;
  // Indexed by curve, then by measure. The points hold tokens and not pixels, so they stay valid
  // when the margin widens.
  if (smoothing > 0) {
    for (const TTextCurve& curve : curves) {
      smooth.emplace_back();
      for (std::size_t measure = 0; measure < 3; ++measure) smooth.back().push_back(SmoothedCurve(curve, measure, smoothing, from, to));
    }
  }
  // Each panel's value range spans every curve in view.
  const auto valueRange = [&](std::size_t measure, double& low, double& high) {
    TColumnRange all;
    if (smoothing > 0) {
      for (const auto& curve : smooth) {
        for (const auto& [px, value] : curve[measure]) {
          all.min = all.any ? std::min(all.min, value) : value;
          all.max = all.any ? std::max(all.max, value) : value;
          all.any = true;
        }
      }
    } else {
      for (const TMeasureColumns& curve : ranges) AddToRange(all, curve[measure]);
    }
    low = all.min;
    high = all.max;
    WidenRange(low, high);
    // Types and hapax legomena are whole numbers; their moving averages
    // are not.
    return FittingTicks(low, high, panel, false, style, measure < 2 && smoothing == 0);
  };
  // Value labels wider than the margin widen it (types in the millions),
  // up to half the picture, as along the text.
  double widest = 0;
  for (std::size_t measure = 0; measure < 3; ++measure) {
    double low, high;
    const TTicks ticks = valueRange(measure, low, high);
    for (double value : ticks.values) widest = std::max(widest, TextWidth(TickLabel(value, ticks.decimals, style)));
  }
  if (widest + 12 > left) {
    left = std::min(width / 2, widest + 12);
    takeColumns();
  }
  scene.plotLeft = left;
  const TTicks tokenTicks = FittingTicks(from, to, right - left, true, style, true);
  const char* titles[3] = {"types", "hapax legomena", "entropy (bits)"};
  for (std::size_t measure = 0; measure < 3; ++measure) {
    const double top = top0 + static_cast<double>(measure) * (panel + kGap), panelBottom = top + panel;
    double low, high;
    const TTicks valueTicks = valueRange(measure, low, high);
    AddTokenGrid(scene, tokenTicks, left, right, top, panelBottom, from, to);
    AddValueAxis(scene, valueTicks, left, right, top, panelBottom, low, high, style);
    scene.lines.push_back({{left, top}, {left, panelBottom}, kAxis});
    scene.lines.push_back({{left, panelBottom}, {right, panelBottom}, kAxis});
    scene.texts.push_back({{left, top - 6}, titles[measure], TScene::TAlign::kLeft, kText});
    auto toY = [&](double value) { return panelBottom - (std::clamp(value, low, high) - low) / (high - low) * panel; };
    for (std::size_t c = 0; c < curves.size(); ++c) {
      TScene::TPolyline line{{}, CurveColor(lookOf(c)), CurveDash(lookOf(c))};
      if (smoothing > 0) {
        // No point matches -1, since SmoothedCurve returns none before `from` and columns
        // therefore count from 0.
        double lastColumn = -1;
        for (const auto& [px, value] : smooth[c][measure]) {
          // With tokens 0 to 1000 on 100 columns, the tokens 257 and 259 both fall in column 25,
          // and the later point replaces the earlier. A token equal to `to` would give column 100,
          // one too many, so the drawn position is held to the last column.
          const double column = std::floor((px - from) / (to - from) * static_cast<double>(columns));
          const TScene::TPoint point{left + std::min(column, static_cast<double>(columns) - 1) + 0.5, toY(value)};
          if (column == lastColumn && !line.points.empty()) {
            line.points.back() = point;
          } else {
            line.points.push_back(point);
          }
          lastColumn = column;
        }
        if (!line.points.empty()) scene.polylines.push_back(std::move(line));
        continue;
      }
      // Drawn as in AddPanel: two points for a column whose values differ, none for an empty one.
      for (std::size_t column = 0; column < columns; ++column) {
        const TColumnRange& range = ranges[c][measure][column];
        if (!range.any) continue;
        const double x = left + static_cast<double>(column) + 0.5;
        line.points.push_back({x, toY(range.min)});
        if (range.max != range.min) line.points.push_back({x, toY(range.max)});
      }
      if (!line.points.empty()) scene.polylines.push_back(std::move(line));
    }
  }
  for (double value : tokenTicks.values) {
    const double tickX = left + (value - from) / (to - from) * (right - left);
    scene.lines.push_back({{tickX, bottom}, {tickX, bottom + 4}, kAxis});
    scene.texts.push_back(BelowTick(tickX, bottom, TickLabel(value, tokenTicks.decimals, style), width));
  }
  scene.texts.push_back({{(left + right) / 2, bottom + 32}, "token of the text (first pass)", TScene::TAlign::kCenter, kText});
  return scene;
}

// The point is the baseline's middle, so the letters stand just above half the height. The text is
// not cut; one wider than the picture runs out equally on both sides. plotLeft stays 0 and no
// panel decimals are set.
TScene MessageScene(double width, double height, const std::string& text) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  scene.texts.push_back({{width / 2, height / 2}, text, TScene::TAlign::kCenter, kBoundary});
  return scene;
}

TScene BuildDistributionScene(const std::vector<TDistribution>& distributions, double width, double height,
                              const TNumberStyle& style) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  constexpr double kDistributionGap = 44;  // the class values' labels, then the next title
  const double top0 = kNames + 10;
  const double panel = std::max(10.0, (height - top0 - kBottom - 2 * kDistributionGap) / 3);
  const double right = width - kRight;
  // `most` starts at 1, so a distribution that is empty or all zeros still gets an axis from 0 to
  // 1, and the bar heights are not divided by zero.
  const auto countTicks = [&](const TDistribution& distribution, std::uint64_t& most) {
    most = 1;
    for (std::uint64_t count : distribution.counts) most = std::max(most, count);
    return FittingTicks(0, static_cast<double>(most), panel, false, style, true);
  };
  // Counts wider than the margin widen it (a corpus gives thousands of
  // millions of windows), up to half the picture.
  double left = kLeft;
  // The margin is found over the panels together, so that the plots start at the same x. The full
  // distributions serve here although trimmed ones are drawn below: trimming drops zero counts
  // alone and leaves the greatest count unchanged.
  for (std::size_t d = 0; d < distributions.size() && d < 3; ++d) {
    std::uint64_t most;
    const TTicks ticks = countTicks(distributions[d], most);
    for (double value : ticks.values) left = std::max(left, std::min(width / 2, TextWidth(TickLabel(value, ticks.decimals, style)) + 12));
  }
  scene.plotLeft = left;
  for (std::size_t d = 0; d < distributions.size() && d < 3; ++d) {
    // The classes where windows fell, and one empty class on each side: the
    // file lists every class from 0 up, but a chart of entropies between
    // 3.5 and 6.3 should not spend most of its width on nothing.
    TDistribution distribution = distributions[d];
    // A half-open range. Counts 0, 0, 0, 5, 7, 0, 0 narrow it to 3..5, then one class on each side
    // makes it 2..6, which shows 0, 5, 7, 0. If all counts are zero the range is empty and the
    // classes stay as they are.
    std::size_t shownFirst = 0, shownLast = distribution.counts.size();
    while (shownFirst < shownLast && distribution.counts[shownFirst] == 0) ++shownFirst;
    while (shownLast > shownFirst && distribution.counts[shownLast - 1] == 0) --shownLast;
    if (shownFirst < shownLast && distribution.values.size() == distribution.counts.size()) {
      shownFirst = shownFirst > 0 ? shownFirst - 1 : 0;
      shownLast = std::min(distribution.counts.size(), shownLast + 1);
      // Copied from the argument and not from the local copy, because assign must not be given
      // iterators into the vector it changes.
      distribution.values.assign(distributions[d].values.begin() + static_cast<std::ptrdiff_t>(shownFirst),
                                 distributions[d].values.begin() + static_cast<std::ptrdiff_t>(shownLast));
      distribution.counts.assign(distributions[d].counts.begin() + static_cast<std::ptrdiff_t>(shownFirst),
                                 distributions[d].counts.begin() + static_cast<std::ptrdiff_t>(shownLast));
    }
    const double top = top0 + static_cast<double>(d) * (panel + kDistributionGap), bottom = top + panel;
    // The title from the plot's left, or further left where the picture
    // is narrow; cut where even that does not hold it.
    const std::string title = distribution.title + " (windows)";
    const double titleX = std::max(4.0, std::min(left, right - TextWidth(title)));
    scene.texts.push_back({{titleX, top - 6}, ElideText(title, width - 4 - titleX), TScene::TAlign::kLeft, kText});
    std::uint64_t most;
    const TTicks countTicksOfPanel = countTicks(distribution, most);
    AddValueAxis(scene, countTicksOfPanel, left, right, top, bottom, 0, static_cast<double>(most), style);
    scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
    scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
    const std::size_t n = distribution.counts.size();
    // Without a value for each count the panel keeps its title and count axis but gets no bars.
    if (n == 0 || distribution.values.size() != n) continue;
    // The classes side by side, each its share of the width; the class
    // values' ticks where their classes stand.
    const double barWidth = (right - left) / static_cast<double>(n);
    const double first = distribution.values.front();
    // The values are taken as evenly spaced class middles, so the axis reaches half a step past
    // the outer ones. Values 2, 4, 6, 8 give step 2 and an axis from 1 to 9; on 320 pixels the
    // value 4 falls at 120, the middle of the second bar, which spans 80 to 160. A single class
    // has step 1.
    const double step = n >= 2 && distribution.values[1] > first ? distribution.values[1] - first : 1;
    double low = first - step / 2, high = distribution.values.back() + step / 2;
    WidenRange(low, high);
    // Types and hapax legomena are whole numbers; entropy is not.
    const TTicks ticks = FittingTicks(low, high, right - left, true, style, d < 2);
    for (double value : ticks.values) {
      const double x = left + (value - low) / (high - low) * (right - left);
      scene.lines.push_back({{x, bottom}, {x, bottom + 4}, kAxis});
      scene.texts.push_back(BelowTick(x, bottom, TickLabel(value, ticks.decimals, style), width));
    }
    if (barWidth >= 1) {
      for (std::size_t k = 0; k < n; ++k) {
        // The greatest count fills the panel's height exactly. Bars are a pixel narrower than
        // their share, which leaves a gap between them, but at least one pixel wide.
        const double h = static_cast<double>(distribution.counts[k]) / static_cast<double>(most) * panel;
        scene.rects.push_back({left + static_cast<double>(k) * barWidth, bottom - h, std::max(1.0, barWidth - 1), h,
                               kMeasureColors[d]});
      }
    } else {
      // More classes than pixels: each column the tallest of its classes.
      const int columns = std::max(1, static_cast<int>(right - left));
      std::vector<std::uint64_t> tallest(static_cast<std::size_t>(columns), 0);
      for (std::size_t k = 0; k < n; ++k) {
        // With 1000 classes on 240 columns, classes 0 to 4 go to column 0 and class 5 to column 1.
        // Taking the greatest count and not the sum keeps the heights true to the count axis.
        const std::size_t c = std::min(tallest.size() - 1, k * tallest.size() / n);
        tallest[c] = std::max(tallest[c], distribution.counts[k]);
      }
      for (int c = 0; c < columns; ++c) {
        const double h = static_cast<double>(tallest[static_cast<std::size_t>(c)]) / static_cast<double>(most) * panel;
        scene.rects.push_back({left + c, bottom - h, 1, h, kMeasureColors[d]});
      }
    }
  }
  scene.texts.push_back({{width / 2, height - 8}, ElideText("every full window of the run, both passes", width - 8),
                         TScene::TAlign::kCenter, kAxis});
  return scene;
}

// Works on a copy and moves it down as a whole; x positions do not change, so plotLeft still holds
// for the result.
TScene WithTitle(const TScene& scene, const std::string& title, double band) {
  if (title.empty()) return scene;
  TScene out = scene;
  out.height = scene.height + band;
  for (TScene::TRect& r : out.rects) r.y += band;
  for (TScene::TLine& l : out.lines) {
    l.from.y += band;
    l.to.y += band;
  }
  for (TScene::TPolyline& p : out.polylines) {
    for (TScene::TPoint& point : p.points) point.y += band;
  }
  for (TScene::TText& t : out.texts) t.at.y += band;
  // Put before the other rectangles, so the band's background is painted under whatever comes
  // later.
  out.rects.insert(out.rects.begin(), {0, 0, scene.width, band, kBack});
  out.texts.push_back({{scene.width / 2, band - 9}, title, TScene::TAlign::kCenter, kText});
  return out;
}

std::string SceneToSvg(const TScene& scene, double scale) {
  auto color = [](TColor c) {
    // Eight characters hold the hash sign, two hex digits for each of three bytes and the
    // terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(text);
  };
  // Rounding to hundredths first keeps tiny results of the arithmetic from coming out with an
  // exponent: 0.00001 is written as 0.
  auto number = [](double value) { return Short(std::round(value * 100) / 100); };
  // Only width and height are scaled. The viewBox keeps the scene's own size, so the coordinates
  // below are written unscaled: a 320 by 300 scene at scale 2 is 640 by 600 with a viewBox of 320
  // by 300.
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(scene.width * scale) + "\" height=\"" + number(scene.height * scale) + "\" viewBox=\"0 0 " +
                    number(scene.width) + " " + number(scene.height) +
                    "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  // SVG paints in document order, so the order of these loops is the stacking: backgrounds and
  // bars, then lines, curves and at last texts.
  for (const TScene::TRect& r : scene.rects) {
    svg += "<rect x=\"" + number(r.x) + "\" y=\"" + number(r.y) + "\" width=\"" + number(r.width) + "\" height=\"" +
           number(r.height) + "\" fill=\"" + color(r.fill) + "\"/>\n";
  }
  for (const TScene::TLine& l : scene.lines) {
    svg += "<line x1=\"" + number(l.from.x) + "\" y1=\"" + number(l.from.y) + "\" x2=\"" + number(l.to.x) +
           "\" y2=\"" + number(l.to.y) + "\" stroke=\"" + color(l.color) + "\"" +
           (l.dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>\n";
  }
  for (const TScene::TPolyline& p : scene.polylines) {
    static const char* const kDashes[4] = {"", " stroke-dasharray=\"6 3\"", " stroke-dasharray=\"1.5 2.5\"",
                                           " stroke-dasharray=\"6 3 1.5 3\""};
    // The patterns are indexed by the enumerator's value, so their order must follow TDash.
    svg += "<polyline fill=\"none\" stroke=\"" + color(p.color) + "\"" + kDashes[static_cast<int>(p.dash)] + " points=\"";
    for (const TScene::TPoint& point : p.points) svg += number(point.x) + "," + number(point.y) + " ";
    svg += "\"/>\n";
  }
  for (const TScene::TText& t : scene.texts) {
    const char* anchor = t.align == TScene::TAlign::kLeft ? "start" : t.align == TScene::TAlign::kCenter ? "middle" : "end";
    // The text is the one part that can hold markup characters, and so the one that goes through
    // Escape.
    svg += "<text x=\"" + number(t.at.x) + "\" y=\"" + number(t.at.y) + "\" fill=\"" + color(t.color) +
           "\" text-anchor=\"" + anchor + "\">" + Escape(t.text) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace lexaret
