#include "charts/ChartScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "stats/NumberText.h"

namespace lexaret {
namespace {

constexpr double kLeft = 70, kRight = 16, kTop = 24, kBottom = 28, kGap = 30;
constexpr TColor kAxis{90, 90, 90}, kText{20, 20, 20}, kBoundary{200, 120, 0}, kBack{255, 255, 255};
constexpr TColor kPass{120, 60, 160};
constexpr TColor kMeasureColors[3] = {{31, 119, 180}, {44, 160, 44}, {214, 39, 40}};

std::string Whole(std::uint64_t value) { return std::to_string(value); }

// The index a position falls on among `count`, for any double: NaN and
// what lies below 0 give 0, what lies past the end the last index.
std::size_t ClampedIndex(double position, std::size_t count) {
  if (!(position >= 0)) return 0;
  if (position >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::size_t>(position);
}

// A token position for a label, for any double.
std::uint64_t TokenAt(double value) {
  if (!(value > 0)) return 0;
  if (value >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(value);
}

// [from, to] widened where needed so that it has a width that doubles can
// tell from zero, whatever its size: a single point, a collapsed range of
// huge token numbers, or one that runs past the largest double.
void WidenRange(double& from, double& to) {
  // Within a quarter of the largest double, the width stays finite.
  constexpr double kLimit = 1.7976931348623157e308 / 4;
  from = from == from ? std::clamp(from, -kLimit, kLimit) : 0;
  to = to == to ? std::clamp(to, -kLimit, kLimit) : 0;
  if (to - from > 0) return;
  const double half = std::max(0.5, std::abs(from) * 0x1p-40);
  from -= half;
  to = from + 2 * half;
}

std::string Short(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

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

template <class T>
void AddPanel(TScene& scene, const char* title, const TSeriesData& data, const std::vector<T>& values,
              const TBlockSummary<T>& blocks, double from, double to, double top, double height, TColor color) {
  const double left = kLeft, right = scene.width - kRight, bottom = top + height;
  const int columns = std::max(1, static_cast<int>(right - left));
  const std::vector<TColumnRange> ranges = MinMaxColumns(data.tokens, values, from, to, columns, &blocks);
  double low = 0, high = 0;
  bool any = false;
  for (const TColumnRange& range : ranges) {
    if (!range.any) continue;
    low = any ? std::min(low, range.min) : range.min;
    high = any ? std::max(high, range.max) : range.max;
    any = true;
  }
  WidenRange(low, high);
  scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
  scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
  scene.texts.push_back({{left, top - 6}, title, TScene::TAlign::kLeft, kText});
  scene.texts.push_back({{left - 6, top + 10}, Short(high), TScene::TAlign::kRight, kText});
  scene.texts.push_back({{left - 6, bottom}, Short(low), TScene::TAlign::kRight, kText});
  // Values past what WidenRange keeps are drawn at its edge.
  auto y = [&](double value) { return bottom - (std::clamp(value, low, high) - low) / (high - low) * height; };
  TScene::TPolyline line{{}, color};
  for (int c = 0; c < columns; ++c) {
    if (!ranges[static_cast<std::size_t>(c)].any) continue;
    const double x = left + c + 0.5;
    line.points.push_back({x, y(ranges[static_cast<std::size_t>(c)].min)});
    if (ranges[static_cast<std::size_t>(c)].max != ranges[static_cast<std::size_t>(c)].min) {
      line.points.push_back({x, y(ranges[static_cast<std::size_t>(c)].max)});
    }
  }
  if (!line.points.empty()) scene.polylines.push_back(std::move(line));
}

}  // namespace

std::uint64_t TokenAtOrAbove(double value) {
  if (!(value > 0)) return 0;
  if (value >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(std::ceil(value));
}

template <class T>
std::vector<TColumnRange> MinMaxColumns(const std::vector<std::uint64_t>& tokens, const std::vector<T>& values,
                                        double from, double to, int columns, const TBlockSummary<T>* blocks) {
  std::vector<TColumnRange> ranges(static_cast<std::size_t>(std::max(columns, 1)));
  const double first = from;  // the points shown start here
  WidenRange(from, to);
  const double perColumn = static_cast<double>(ranges.size()) / (to - from);
  // A point's column; it never decreases along the ascending tokens, so
  // each column's points are found by halving, not one by one.
  auto columnOf = [&](std::uint64_t token) {
    return ClampedIndex((static_cast<double>(token) - from) * perColumn, ranges.size());
  };
  const auto begin = std::lower_bound(tokens.begin(), tokens.end(), TokenAtOrAbove(first));
  const auto end = std::partition_point(begin, tokens.end(),
                                        [&](std::uint64_t token) { return static_cast<double>(token) <= to; });
  const bool useBlocks = blocks != nullptr && blocks->Covers(values.size());
  constexpr std::size_t kBlock = TBlockSummary<T>::kBlock;
  auto widen = [](TColumnRange& range, double low, double high) {
    if (!range.any) {
      range = {low, high, true};
    } else {
      range.min = std::min(range.min, low);
      range.max = std::max(range.max, high);
    }
  };
  for (auto at = begin; at != end;) {
    const std::size_t column = columnOf(*at);
    const auto next = std::partition_point(at, end, [&](std::uint64_t token) { return columnOf(token) <= column; });
    TColumnRange& range = ranges[column];
    std::size_t i = static_cast<std::size_t>(at - tokens.begin());
    const std::size_t j = static_cast<std::size_t>(next - tokens.begin());
    if (useBlocks && j - i >= 2 * kBlock) {
      for (; i % kBlock != 0; ++i) widen(range, static_cast<double>(values[i]), static_cast<double>(values[i]));
      for (; i + kBlock <= j; i += kBlock) {
        widen(range, static_cast<double>(blocks->min[i / kBlock]), static_cast<double>(blocks->max[i / kBlock]));
      }
    }
    for (; i < j; ++i) widen(range, static_cast<double>(values[i]), static_cast<double>(values[i]));
    at = next;
  }
  return ranges;
}
template std::vector<TColumnRange> MinMaxColumns(const std::vector<std::uint64_t>&, const std::vector<std::uint32_t>&,
                                                 double, double, int, const TBlockSummary<std::uint32_t>*);
template std::vector<TColumnRange> MinMaxColumns(const std::vector<std::uint64_t>&, const std::vector<double>&, double,
                                                 double, int, const TBlockSummary<double>*);

std::vector<TBoundary> BoundariesFromAverages(const std::vector<std::vector<std::string>>& rows) {
  std::vector<TBoundary> boundaries;
  std::uint64_t at = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t r = 1; r < rows.size(); ++r) {
      std::uint64_t tokens = 0;
      const std::string& count = rows[r][1];
      std::from_chars(count.data(), count.data() + count.size(), tokens);
      std::string name = rows[r][0];
      const std::size_t slash = name.find_last_of("/\\");
      if (slash != std::string::npos) name.erase(0, slash + 1);
      boundaries.push_back({at, name, pass == 1 && r == 1});
      at += tokens;
    }
  }
  return boundaries;
}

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
double SeriesPlotRight(double width) { return width - kRight; }

TScene BuildSeriesScene(const TSeriesData& data, double from, double to, double width, double height,
                        const std::vector<TBoundary>& boundaries) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  const double panel = std::max(10.0, (height - kTop - kBottom - 2 * kGap) / 3);
  AddPanel(scene, "Number of types", data, data.types, data.typesBlocks, from, to, kTop, panel, kMeasureColors[0]);
  AddPanel(scene, "Number of hapax legomena", data, data.hapax, data.hapaxBlocks, from, to, kTop + panel + kGap, panel,
           kMeasureColors[1]);
  AddPanel(scene, "Entropy (bits)", data, data.entropy, data.entropyBlocks, from, to, kTop + 2 * (panel + kGap), panel,
           kMeasureColors[2]);
  const double left = kLeft, right = width - kRight, bottom = kTop + 3 * panel + 2 * kGap;
  const double shownFrom = from, shownTo = to;
  WidenRange(from, to);
  const double span = to - from;
  // The file the view starts in is named at the left edge.
  const TBoundary* before = nullptr;
  for (const TBoundary& boundary : boundaries) {
    if (static_cast<double>(boundary.token) < from) before = &boundary;
  }
  if (before != nullptr) scene.texts.push_back({{left + 3, kTop + 12}, before->name, TScene::TAlign::kLeft, kBoundary});
  for (const TBoundary& boundary : boundaries) {
    const double token = static_cast<double>(boundary.token);
    if (token < from || token > to) continue;
    const double x = left + (token - from) / span * (right - left);
    const TColor color = boundary.secondPass ? kPass : kBoundary;
    scene.lines.push_back({{x, kTop}, {x, bottom}, color, !boundary.secondPass});
    scene.texts.push_back(
        {{x + 3, kTop + 12}, boundary.secondPass ? "pass 2: " + boundary.name : boundary.name, TScene::TAlign::kLeft, color});
  }
  scene.texts.push_back({{left, bottom + 18}, Whole(TokenAt(shownFrom)), TScene::TAlign::kLeft, kText});
  scene.texts.push_back({{right, bottom + 18}, Whole(TokenAt(shownTo)), TScene::TAlign::kRight, kText});
  scene.texts.push_back({{(left + right) / 2, bottom + 18}, "token", TScene::TAlign::kCenter, kText});
  return scene;
}

TScene BuildDistributionScene(const std::vector<TDistribution>& distributions, double width, double height) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  const double panel = std::max(10.0, (height - kTop - kBottom - 2 * kGap) / 3);
  for (std::size_t d = 0; d < distributions.size() && d < 3; ++d) {
    const TDistribution& distribution = distributions[d];
    const double top = kTop + static_cast<double>(d) * (panel + kGap), bottom = top + panel;
    const double left = kLeft, right = width - kRight;
    scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
    scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
    scene.texts.push_back({{left, top - 6}, distribution.title, TScene::TAlign::kLeft, kText});
    std::uint64_t most = 1;
    for (std::uint64_t count : distribution.counts) most = std::max(most, count);
    scene.texts.push_back({{left - 6, top + 10}, Whole(most), TScene::TAlign::kRight, kText});
    const std::size_t n = distribution.counts.size();
    if (n == 0) continue;
    // One bar per class, or per pixel column the tallest of its classes.
    const int columns = std::max(1, static_cast<int>(right - left));
    const double barWidth = (right - left) / static_cast<double>(n);
    if (barWidth >= 1) {
      for (std::size_t k = 0; k < n; ++k) {
        const double h = static_cast<double>(distribution.counts[k]) / static_cast<double>(most) * panel;
        scene.rects.push_back({left + static_cast<double>(k) * barWidth, bottom - h, std::max(1.0, barWidth - 1), h,
                               kMeasureColors[d]});
      }
    } else {
      std::vector<std::uint64_t> tallest(static_cast<std::size_t>(columns), 0);
      for (std::size_t k = 0; k < n; ++k) {
        std::size_t c = k * static_cast<std::size_t>(columns) / n;
        tallest[c] = std::max(tallest[c], distribution.counts[k]);
      }
      for (int c = 0; c < columns; ++c) {
        const double h = static_cast<double>(tallest[static_cast<std::size_t>(c)]) / static_cast<double>(most) * panel;
        scene.rects.push_back({left + c, bottom - h, 1, h, kMeasureColors[d]});
      }
    }
    scene.texts.push_back({{left, bottom + 16}, Short(distribution.values.front()), TScene::TAlign::kLeft, kText});
    scene.texts.push_back({{right, bottom + 16}, Short(distribution.values.back()), TScene::TAlign::kRight, kText});
  }
  scene.texts.push_back({{(kLeft + width - kRight) / 2, height - 12}, "every full window of the run, both passes",
                         TScene::TAlign::kCenter, kAxis});
  return scene;
}

std::string SceneToSvg(const TScene& scene) {
  auto color = [](TColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(text);
  };
  auto number = [](double value) { return Short(std::round(value * 100) / 100); };
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(scene.width) + "\" height=\"" + number(scene.height) + "\" viewBox=\"0 0 " +
                    number(scene.width) + " " + number(scene.height) +
                    "\" font-family=\"sans-serif\" font-size=\"11\">\n";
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
    svg += "<polyline fill=\"none\" stroke=\"" + color(p.color) + "\" points=\"";
    for (const TScene::TPoint& point : p.points) svg += number(point.x) + "," + number(point.y) + " ";
    svg += "\"/>\n";
  }
  for (const TScene::TText& t : scene.texts) {
    const char* anchor = t.align == TScene::TAlign::kLeft ? "start" : t.align == TScene::TAlign::kCenter ? "middle" : "end";
    svg += "<text x=\"" + number(t.at.x) + "\" y=\"" + number(t.at.y) + "\" fill=\"" + color(t.color) +
           "\" text-anchor=\"" + anchor + "\">" + Escape(t.text) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace lexaret
