/*
 * Turns chart data into tab-separated text lines, a header first and then one value per line. The
 * four builders are independent of each other and keep no state; they share Value, so a NaN reads
 * N/A in each table. Where a range is given, both its ends are included.
 */
#include "charts/FigureData.h"

#include <algorithm>
#include <cmath>

#include "numeric/NumberText.h"

namespace lexaret {
namespace {

std::string Value(double value) { return std::isnan(value) ? "N/A" : RealText(value); }
const char* kByTextMeasures[3] = {"types", "hapax legomena", "entropy"};

}  // namespace

std::vector<std::string> SeriesData(const TSeries& series, double from, double to) {
  std::vector<std::string> lines{"Token\tMeasure\tValue"};
  // Tokens are whole numbers, so a start of 10.2 means token 11. The floor of 0 comes before the
  // cast because a negative double has no defined unsigned value.
  const double low = std::max(0.0, std::ceil(from));
  for (std::size_t k = series.LowerBound(static_cast<std::uint64_t>(low)); k < series.Size(); ++k) {
    const TSeriesLine line = series.Line(k);
    // Stopping here instead of skipping relies on the series' tokens rising from line to line.
    if (static_cast<double>(line.token) > to) break;
    for (std::size_t m = 0; m < line.values.size() && m < series.Names().size(); ++m) {
      lines.push_back(std::to_string(line.token) + '\t' + series.Names()[m] + '\t' + Value(line.values[m]));
    }
  }
  return lines;
}

std::vector<std::string> ByTextData(const std::vector<TTextCurve>& curves, double from, double to, std::uint64_t smoothing) {
  std::vector<std::string> lines{"Text\tMeasure\tToken of the text\tValue"};
  for (const TTextCurve& curve : curves) {
    for (std::size_t measure = 0; measure < 3; ++measure) {
      // A smoothing of 0 lists the curve's own points; anything above lists what SmoothedCurve
      // returns for the same range.
      if (smoothing > 0) {
        for (const auto& [x, value] : SmoothedCurve(curve, measure, smoothing, from, to)) {
          lines.push_back(curve.name + '\t' + kByTextMeasures[measure] + '\t' + Value(x) + '\t' + Value(value));
        }
        continue;
      }
      for (std::size_t k = curve.begin; k < curve.end; ++k) {
        const TSeriesLine line = curve.series->Line(k);
        // Positions count from the text's own start: token 1500 with offset 1000 is 500. The
        // subtraction is unsigned, so a token below the offset would wrap to a huge number.
        const double x = static_cast<double>(line.token - curve.offset);
        if (x < from || x > to || measure >= line.values.size()) continue;
        lines.push_back(curve.name + '\t' + kByTextMeasures[measure] + '\t' + Value(x) + '\t' + Value(line.values[measure]));
      }
    }
  }
  return lines;
}

std::vector<std::string> DistributionData(const std::vector<TDistribution>& distributions) {
  std::vector<std::string> lines{"Distribution\tValue\tWindows"};
  for (const TDistribution& d : distributions) {
    for (std::size_t k = 0; k < d.values.size() && k < d.counts.size(); ++k) {
      lines.push_back(d.title + '\t' + Value(d.values[k]) + '\t' + std::to_string(d.counts[k]));
    }
  }
  return lines;
}

std::vector<std::string> PerTextData(const std::vector<TPerTextSet>& sets, const std::string& column) {
  std::vector<std::string> lines{"Set\tText\t" + column};
  for (const TPerTextSet& set : sets) {
    const auto at = std::find(set.columns.begin(), set.columns.end(), column);
    // A set without the column adds no lines, whereas a row too short to reach it still gets one,
    // with N/A.
    if (at == set.columns.end()) continue;
    const std::size_t c = static_cast<std::size_t>(at - set.columns.begin());
    for (const TPerTextSet::TRow& row : set.rows) {
      lines.push_back(set.set + '\t' + row.name + '\t' + (c < row.values.size() ? Value(row.values[c]) : "N/A"));
    }
  }
  return lines;
}

}  // namespace lexaret
