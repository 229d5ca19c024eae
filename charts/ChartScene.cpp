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
// The least height of a panel: three labelled values whatever its range.
constexpr double kLeastPanel = 72;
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
                  double& low, double& high, const TValueRange& fixed = {}) {
  TColumnRange all;
  AddToRange(all, ranges);
  low = fixed.Fixed() ? fixed.low : all.min;
  high = fixed.Fixed() ? fixed.high : all.max;
  WidenRange(low, high);
  return FittingTicks(low, high, height, false, style, whole);
}

void AddPanel(TScene& scene, const char* title, const std::vector<TColumnRange>& ranges, bool whole, double from,
              double to, double top, double height, TColor color, const TTicks& tokenTicks,
              const TNumberStyle& style, double left, double right, const TValueRange& fixed) {
  const double bottom = top + height;
  double low, high;
  const TTicks valueTicks = PanelTicks(ranges, whole, height, style, low, high, fixed);
  WidenRange(from, to);
  AddTokenGrid(scene, tokenTicks, left, right, top, bottom, from, to);
  AddValueAxis(scene, valueTicks, left, right, top, bottom, low, high, style);
  scene.panelDecimals.push_back(valueTicks.decimals);
  scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
  scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
  scene.texts.push_back({{left, top - 6}, title, TScene::TAlign::kLeft, kText});
  // Values past what WidenRange keeps are drawn at its edge.
  auto y = [&](double value) { return bottom - (std::clamp(value, low, high) - low) / (high - low) * height; };
  TScene::TPolyline line{{}, color};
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

TCurveLook CurveLook(std::size_t k, bool patterns) {
  if (!patterns) return {CurveColor(k), CurveDash(k), TScene::TMarker::kNone};
  // Four patterns and five markers: in greyscale the first 20 curves
  // differ, in colour the first 48.
  return {CurveColor(k), static_cast<TScene::TDash>((k + k / std::size(kTwelve)) % 4),
          static_cast<TScene::TMarker>(1 + k % 5)};
}

namespace {
// A curve's marker every 60 units along it, each curve's first a little
// further on than the one before, so that markers of curves that run
// together do not all fall on one another.
void AddMarks(TScene::TPolyline& line, std::size_t look) {
  if (line.marker == TScene::TMarker::kNone || line.points.empty()) return;
  constexpr double kEvery = 60;
  double next = line.points.front().x + 8 + static_cast<double>(look % 6) * 10;
  for (const TScene::TPoint& point : line.points) {
    if (point.x < next) continue;
    line.marks.push_back(point);
    next = point.x + kEvery;
  }
}
}  // namespace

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
                        const std::vector<TBoundary>& boundaries, const TNumberStyle& style,
                        const std::vector<TValueRange>& fixed) {
  const auto fixedOf = [&](std::size_t m) { return m < fixed.size() ? fixed[m] : TValueRange{}; };
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  const std::size_t count = std::max<std::size_t>(1, series.Names().size());
  // Panels stacked down the picture, one a value (types, hapax legomena
  // and entropy, or the chosen measures); where a column of them would be
  // too low to read (many measures in a figure's height), side by side in
  // as many columns as need be, each column with its own axes.
  constexpr double kLeastColumn = 300;
  std::size_t columnsOfPanels = 1;
  auto rowsFor = [&](std::size_t c) { return (count + c - 1) / c; };
  auto panelFor = [&](std::size_t c) {
    const double rows = static_cast<double>(rowsFor(c));
    return (height - kTop - kBottom - (rows - 1) * kGap) / rows;
  };
  while (columnsOfPanels < count && panelFor(columnsOfPanels) < kLeastPanel &&
         width / static_cast<double>(columnsOfPanels + 1) >= kLeastColumn) {
    ++columnsOfPanels;
  }
  const std::size_t rows = rowsFor(columnsOfPanels);
  const double columnWidth = width / static_cast<double>(columnsOfPanels);
  // Still too low: the picture grows (a figure's page with it) rather than
  // squeeze its panels.
  const double panel = std::max(kLeastPanel, panelFor(columnsOfPanels));
  scene.height = std::max(height, kTop + kBottom + static_cast<double>(rows) * panel + static_cast<double>(rows - 1) * kGap);
  scene.rects.back().height = scene.height;
  double left = kLeft;
  const double right = columnWidth - kRight;
  const double shownFrom = from, shownTo = to;
  WidenRange(from, to);
  TMeasureColumns columns = series.Columns(shownFrom, shownTo, static_cast<std::size_t>(std::max(1.0, right - left)));
  // Value labels wider than the margin widen it (a narrow range needs many
  // decimals: -0.2169999998), up to half the column; the columns are then
  // taken again for the narrower plot.
  double widest = 0;
  for (std::size_t m = 0; m < columns.size() && m < series.Names().size(); ++m) {
    double low, high;
    const TTicks ticks = PanelTicks(columns[m], !series.IsMeasures() && m < 2, panel, style, low, high, fixedOf(m));
    for (double value : ticks.values) widest = std::max(widest, TextWidth(TickLabel(value, ticks.decimals, style)));
  }
  if (widest + 12 > left) {
    left = std::min(columnWidth / 2, widest + 12);
    columns = series.Columns(shownFrom, shownTo, static_cast<std::size_t>(std::max(1.0, right - left)));
  }
  scene.plotLeft = left;
  const TTicks tokenTicks = FittingTicks(from, to, right - left, true, style, true);
  const double span = to - from;
  for (std::size_t column = 0; column < columnsOfPanels; ++column) {
    const double shift = columnWidth * static_cast<double>(column);
    const double l = shift + left, r = shift + right;
    const std::size_t first = column * rows, last = std::min(series.Names().size(), first + rows);
    if (first >= last && column > 0) break;
    const double bottom = kTop + static_cast<double>(last - first) * panel + static_cast<double>(last - first - 1) * kGap;
    for (std::size_t m = first; m < last; ++m) {
      const bool whole = !series.IsMeasures() && m < 2;
      const TColor color = series.IsMeasures() || m >= std::size(kMeasureColors)
                               ? kCurveColors[m % std::size(kCurveColors)]
                               : kMeasureColors[m];
      AddPanel(scene, series.Names()[m].c_str(), columns[m], whole, shownFrom, shownTo,
               kTop + static_cast<double>(m - first) * (panel + kGap), panel, color, tokenTicks, style, l, r,
               fixedOf(m));
    }
    // The files: a line through the plots where each starts, its name in
    // the band above them, left out where it would touch the name before.
    double namesEnd = -1e300;
    auto name = [&](double x, const std::string& text, TColor color) {
      // A name that would run past the column's edge ends at its line instead.
      const double w = TextWidth(text);
      if (x + w > shift + columnWidth - 2) x = std::max(shift, x - 6 - w);
      if (x < namesEnd) return;
      scene.texts.push_back({{x, kNames}, text, TScene::TAlign::kLeft, color});
      namesEnd = x + w + 8;
    };
    const TBoundary* before = nullptr;  // the file the view starts in
    for (const TBoundary& boundary : boundaries) {
      if (static_cast<double>(boundary.token) < from) before = &boundary;
    }
    if (before != nullptr) name(l, before->secondPass ? "pass 2: " + before->name : before->name, kBoundary);
    for (const TBoundary& boundary : boundaries) {
      const double token = static_cast<double>(boundary.token);
      if (token < from || token > to) continue;
      const double x = l + (token - from) / span * (r - l);
      const TColor color = boundary.secondPass ? kPass : kBoundary;
      scene.lines.push_back({{x, kNames + 4}, {x, bottom}, color, !boundary.secondPass});
      name(x + 3, boundary.secondPass ? "pass 2: " + boundary.name : boundary.name, color);
    }
    // The token axis: its ticks under the column's last plot, its title
    // under them.
    for (double value : tokenTicks.values) {
      const double x = l + (value - from) / span * (r - l);
      scene.lines.push_back({{x, bottom}, {x, bottom + 4}, kAxis});
      TScene::TText label = BelowTick(x - shift, bottom, TickLabel(value, tokenTicks.decimals, style), columnWidth);
      label.at.x += shift;
      scene.texts.push_back(std::move(label));
    }
    scene.texts.push_back({{(l + r) / 2, bottom + 32}, "token", TScene::TAlign::kCenter, kText});
  }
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
                        const TNumberStyle& style, std::uint64_t smoothing, const TByTextLook& look) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  double left = kLeft;
  const double right = width - kRight;
  // The legend, in rows: a swatch of each curve, the text, its set when
  // there are several, and its averages; a line too long for the picture
  // is cut. It takes a third of the picture at most; the texts past it are
  // counted (the window's list names them all). Above the plots, or below
  // the token axis: never over the curves.
  bool severalSets = false;
  for (const TTextCurve& curve : curves) severalSets = severalSets || curve.set != curves.front().set;
  auto lookOf = [&](std::size_t c) { return curves[c].look != static_cast<std::size_t>(-1) ? curves[c].look : c; };
  struct TItem {
    double x;
    std::size_t row;
    std::string label;
    std::size_t curve;  // the curve's index; none for the count of the rest
  };
  std::vector<TItem> items;
  const double rowsRoom = std::max(16.0, height / 3 - (smoothing > 0 ? 16 : 0));
  const std::size_t mostRows = static_cast<std::size_t>(rowsRoom / 16);
  if (look.legend != TLegendPlace::kNone) {
    double x = kLeft;
    std::size_t row = 0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const TTextCurve& curve = curves[c];
      const std::string name = (severalSets ? curve.set + ": " : "") + curve.name;
      std::string label = name + " (" + AveragesText(curve, style) + ")";
      // Too long for a row of its own: the name alone, then cut.
      if (kLeft + 26 + TextWidth(label) + 14 > right) label = name;
      if (x + 26 + TextWidth(label) + 14 > right && x > kLeft) {
        x = kLeft;
        ++row;
      }
      label = ElideText(label, right - x - 26);
      if (row >= mostRows) {
        // No room: the last row's end says how many more there are, its
        // entries given up from the end until that fits.
        auto count = [&] { return "... and " + std::to_string(curves.size() - items.size()) + " more texts"; };
        while (!items.empty() && items.back().row + 1 == mostRows &&
               items.back().x + 26 + TextWidth(items.back().label) + 14 + TextWidth(count()) > right) {
          items.pop_back();
        }
        const bool inRow = !items.empty() && items.back().row + 1 == mostRows;
        const double at = inRow ? items.back().x + 26 + TextWidth(items.back().label) + 14 : kLeft;
        items.push_back({at, mostRows - 1, count(), static_cast<std::size_t>(-1)});
        break;
      }
      items.push_back({x, row, label, c});
      x += 26 + TextWidth(label) + 14;
    }
  }
  const double legendHeight = items.empty() ? 0 : 16 * static_cast<double>(items.back().row + 1);
  auto placeLegend = [&](double y0) {
    for (const TItem& item : items) {
      const double y = y0 + 16 * static_cast<double>(item.row);
      if (item.curve == static_cast<std::size_t>(-1)) {
        scene.texts.push_back({{item.x, y}, item.label, TScene::TAlign::kLeft, kAxis});
        continue;
      }
      // A swatch of the curve: its colour, its pattern and its marker.
      const TCurveLook curveLook = CurveLook(lookOf(item.curve), look.patterns);
      TScene::TPolyline swatch{{{item.x, y - 5}, {item.x + 22, y - 5}}, curveLook.color, curveLook.dash, curveLook.marker};
      if (curveLook.marker != TScene::TMarker::kNone) swatch.marks.push_back({item.x + 11, y - 5});
      scene.polylines.push_back(std::move(swatch));
      scene.texts.push_back({{item.x + 26, y}, item.label, TScene::TAlign::kLeft, kText});
    }
  };
  double y = 14;
  if (smoothing > 0) {
    scene.texts.push_back({{kLeft, y},
                           ElideText("moving averages over " + TickLabel(static_cast<double>(smoothing), 0, style) +
                                         " tokens",
                                     right - kLeft),
                           TScene::TAlign::kLeft, kAxis});
    y += 16;
  }
  if (look.legend == TLegendPlace::kAbove) {
    placeLegend(y);
    y += legendHeight;
  }
  const double below = look.legend == TLegendPlace::kBelow ? legendHeight + 8 : 0;
  const double top0 = y + 14;
  // Panels too low for three labelled values: the picture grows (a
  // figure's page with it), as along the text.
  const double panel = std::max(kLeastPanel, (height - top0 - kBottom - below - 2 * kGap) / 3);
  scene.height = std::max(height, top0 + 3 * panel + 2 * kGap + kBottom + below);
  scene.rects.back().height = scene.height;
  const double bottom = top0 + 3 * panel + 2 * kGap;
  if (look.legend == TLegendPlace::kBelow) placeLegend(bottom + kBottom + 12);
  WidenRange(from, to);
  std::size_t columns = 0;
  // Each curve's least and greatest value per pixel column, as along the
  // text.
  std::vector<TMeasureColumns> ranges;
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
    low = look.ranges[measure].Fixed() ? look.ranges[measure].low : all.min;
    high = look.ranges[measure].Fixed() ? look.ranges[measure].high : all.max;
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
      const TCurveLook curveLook = CurveLook(lookOf(c), look.patterns);
      TScene::TPolyline line{{}, curveLook.color, curveLook.dash, curveLook.marker};
      if (smoothing > 0) {
        double lastColumn = -1;
        for (const auto& [px, value] : smooth[c][measure]) {
          const double column = std::floor((px - from) / (to - from) * static_cast<double>(columns));
          const TScene::TPoint point{left + std::min(column, static_cast<double>(columns) - 1) + 0.5, toY(value)};
          if (column == lastColumn && !line.points.empty()) {
            line.points.back() = point;
          } else {
            line.points.push_back(point);
          }
          lastColumn = column;
        }
        AddMarks(line, lookOf(c));
        if (!line.points.empty()) scene.polylines.push_back(std::move(line));
        continue;
      }
      for (std::size_t column = 0; column < columns; ++column) {
        const TColumnRange& range = ranges[c][measure][column];
        if (!range.any) continue;
        const double x = left + static_cast<double>(column) + 0.5;
        line.points.push_back({x, toY(range.min)});
        if (range.max != range.min) line.points.push_back({x, toY(range.max)});
      }
      AddMarks(line, lookOf(c));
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

namespace {
constexpr double kTitleMargin = 10, kTitleLine = 16;
std::vector<std::string> TitleLines(const std::string& title, double width) {
  return title.empty() ? std::vector<std::string>{} : WrapText(title, width - 2 * kTitleMargin);
}
}  // namespace

double TitleBand(const std::string& title, double width) {
  const std::size_t lines = TitleLines(title, width).size();
  return lines == 0 ? 0 : 28 + kTitleLine * static_cast<double>(lines - 1);
}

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
    for (TScene::TPoint& mark : p.marks) mark.y += band;
  }
  for (TScene::TText& t : out.texts) t.at.y += band;
  out.rects.insert(out.rects.begin(), {0, 0, scene.width, band, kBack});
  const std::vector<std::string> lines = TitleLines(title, scene.width);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out.texts.push_back({{scene.width / 2, 19 + kTitleLine * static_cast<double>(k)}, lines[k], TScene::TAlign::kCenter, kText});
  }
  return out;
}

std::string SceneToSvg(const TScene& scene, const std::string& width, const std::string& height, double unit) {
  auto color = [](TColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(text);
  };
  auto number = [unit](double value) { return Short(std::round(value * unit * 100) / 100); };
  auto widthOf = [unit](double value) { return Short(std::round(value * unit * 1000) / 1000); };
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    width + "\" height=\"" + height + "\" viewBox=\"0 0 " + number(scene.width) + " " +
                    number(scene.height) + "\" font-family=\"sans-serif\" font-size=\"" + widthOf(11) + "\">\n";
  for (const TScene::TRect& r : scene.rects) {
    svg += "<rect x=\"" + number(r.x) + "\" y=\"" + number(r.y) + "\" width=\"" + number(r.width) + "\" height=\"" +
           number(r.height) + "\" fill=\"" + color(r.fill) + "\"/>\n";
  }
  const std::string rule = " stroke-width=\"" + widthOf(scene.ruleWidth) + "\"";
  const std::string dashedRule = " stroke-dasharray=\"" + number(4) + " " + number(3) + "\"";
  for (const TScene::TLine& l : scene.lines) {
    svg += "<line x1=\"" + number(l.from.x) + "\" y1=\"" + number(l.from.y) + "\" x2=\"" + number(l.to.x) +
           "\" y2=\"" + number(l.to.y) + "\" stroke=\"" + color(l.color) + "\"" + rule + (l.dashed ? dashedRule : "") +
           "/>\n";
  }
  const std::string dashes[4] = {"", " stroke-dasharray=\"" + number(6) + " " + number(3) + "\"",
                                 " stroke-dasharray=\"" + number(1.5) + " " + number(2.5) + "\"",
                                 " stroke-dasharray=\"" + number(6) + " " + number(3) + " " + number(1.5) + " " +
                                     number(3) + "\""};
  const std::string curve = " stroke-width=\"" + widthOf(scene.curveWidth) + "\"";
  for (const TScene::TPolyline& p : scene.polylines) {
    svg += "<polyline fill=\"none\" stroke=\"" + color(p.color) + "\"" + curve + dashes[static_cast<int>(p.dash)] +
           " points=\"";
    for (const TScene::TPoint& point : p.points) svg += number(point.x) + "," + number(point.y) + " ";
    svg += "\"/>\n";
    // Its markers, as the window paints them.
    const double r = kMarkerSize / 2;
    const std::string paint = " fill=\"" + color(p.color) + "\" stroke=\"" + color(p.color) + "\" stroke-width=\"" +
                              widthOf(r / 2.5) + "\"";
    for (const TScene::TPoint& m : p.marks) {
      auto at = [&](double dx, double dy) { return number(m.x + dx) + "," + number(m.y + dy) + " "; };
      switch (p.marker) {
        case TScene::TMarker::kCircle:
          svg += "<circle cx=\"" + number(m.x) + "\" cy=\"" + number(m.y) + "\" r=\"" + number(r) + "\"" + paint + "/>\n";
          break;
        case TScene::TMarker::kSquare:
          svg += "<rect x=\"" + number(m.x - r) + "\" y=\"" + number(m.y - r) + "\" width=\"" + number(2 * r) +
                 "\" height=\"" + number(2 * r) + "\"" + paint + "/>\n";
          break;
        case TScene::TMarker::kTriangle:
          svg += "<polygon points=\"" + at(0, -r) + at(r, r) + at(-r, r) + "\"" + paint + "/>\n";
          break;
        case TScene::TMarker::kDiamond:
          svg += "<polygon points=\"" + at(0, -r) + at(r, 0) + at(0, r) + at(-r, 0) + "\"" + paint + "/>\n";
          break;
        case TScene::TMarker::kCross:
          svg += "<path d=\"M" + at(-r, -r) + "L" + at(r, r) + "M" + at(-r, r) + "L" + at(r, -r) + "\"" + paint + "/>\n";
          break;
        case TScene::TMarker::kNone: break;
      }
    }
  }
  for (const TScene::TText& t : scene.texts) {
    const char* anchor = t.align == TScene::TAlign::kLeft ? "start" : t.align == TScene::TAlign::kCenter ? "middle" : "end";
    svg += "<text x=\"" + number(t.at.x) + "\" y=\"" + number(t.at.y) + "\" fill=\"" + color(t.color) +
           "\" text-anchor=\"" + anchor + "\">" + Escape(t.text) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

std::string SceneToSvg(const TScene& scene) {
  return SceneToSvg(scene, Short(std::round(scene.width * 100) / 100), Short(std::round(scene.height * 100) / 100), 1);
}

}  // namespace lexaret
