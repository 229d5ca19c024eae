#include "charts/PerText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "charts/ResultFiles.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

constexpr TColor kAxis{90, 90, 90}, kText{20, 20, 20}, kBack{255, 255, 255}, kGrid{228, 228, 228};
constexpr TColor kSetColors[] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {148, 103, 189}, {255, 127, 14},
                                 {23, 190, 207}, {140, 86, 75}, {227, 119, 194}};
constexpr double kTop = 40, kBottom = 40, kRight = 24, kDot = 3.5;

std::string WithoutFolder(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A text's line in the picture: its name, and its row in each set (-1 in a
// set that lacks it). The sets' texts are paired by name, not by place:
// the first set's in its order, then those only later sets have. A name
// twice in a set (texts of two folders) pairs with its like in order.
struct TTextLine {
  std::string name;
  std::vector<int> rowOf;
};

std::vector<TTextLine> TextLines(const std::vector<TPerTextSet>& sets) {
  std::vector<TTextLine> lines;
  std::map<std::pair<std::string, std::size_t>, std::size_t> lineOf;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    std::map<std::string, std::size_t> seen;
    for (std::size_t r = 0; r < sets[s].rows.size(); ++r) {
      const std::string& name = sets[s].rows[r].name;
      const auto key = std::make_pair(name, seen[name]++);
      auto [at, added] = lineOf.try_emplace(key, lines.size());
      if (added) lines.push_back({name, std::vector<int>(sets.size(), -1)});
      lines[at->second].rowOf[s] = static_cast<int>(r);
    }
  }
  return lines;
}

// "B lacks a.txt, b.txt and 3 more" for each set that lacks a text the
// others have; empty when none does.
std::string Lacking(const std::vector<TPerTextSet>& sets, const std::vector<TTextLine>& lines) {
  constexpr std::size_t kNamed = 3;
  std::string said;
  for (std::size_t s = 0; s < sets.size() && sets.size() > 1; ++s) {
    std::vector<const std::string*> missing;
    for (const TTextLine& line : lines) {
      if (line.rowOf[s] < 0) missing.push_back(&line.name);
    }
    if (missing.empty()) continue;
    std::string text = sets[s].set + " lacks ";
    for (std::size_t k = 0; k < missing.size() && k < kNamed; ++k) text += (k > 0 ? ", " : "") + *missing[k];
    if (missing.size() > kNamed) text += " and " + std::to_string(missing.size() - kNamed) + " more";
    said += (said.empty() ? "" : "; ") + text;
  }
  return said;
}

}  // namespace

TPerTextSet PerTextFromRows(const std::vector<std::vector<std::string>>& rows, const std::string& set) {
  TPerTextSet out;
  out.set = set;
  if (rows.empty()) return out;
  // A shard's rows end in their number in the whole list: no measure.
  std::size_t columns = rows[0].size();
  if (columns > 2 && rows[0].back() == "Entry Number") --columns;
  for (std::size_t c = 2; c < columns; ++c) out.columns.push_back(rows[0][c]);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    TPerTextSet::TRow row;
    row.name = WithoutFolder(rows[r].empty() ? std::string() : rows[r][0]);
    for (std::size_t c = 2; c < rows[r].size() && c < columns; ++c) {
      double value = std::numeric_limits<double>::quiet_NaN();
      if (rows[r][c] != "N/A" && !ParseResultReal(rows[r][c], value)) {
        throw TError::CannotRead(DecodeUtf8(set), "Row " + std::to_string(r + 1) + " of the per-text file holds \"" +
                                                      rows[r][c] + "\" where a number belongs");
      }
      row.values.push_back(value);
    }
    row.values.resize(out.columns.size(), std::numeric_limits<double>::quiet_NaN());
    out.rows.push_back(std::move(row));
  }
  return out;
}

void AddWindowSpread(TPerTextSet& set, const TSeries& measures, const std::vector<std::size_t>& begins,
                     const std::vector<std::size_t>& ends) {
  std::vector<int> measureOf;  // each column's place among the measures, or -1
  for (const std::string& column : set.columns) {
    const auto at = std::find(measures.Names().begin(), measures.Names().end(), column);
    measureOf.push_back(at == measures.Names().end() ? -1 : static_cast<int>(at - measures.Names().begin()));
  }
  for (std::size_t r = 0; r < set.rows.size(); ++r) {
    TPerTextSet::TRow& row = set.rows[r];
    // Both vectors get full length even for a text with no windows, and a column that collects no
    // number keeps its NaN.
    row.windowMean.assign(set.columns.size(), std::numeric_limits<double>::quiet_NaN());
    row.windowSd.assign(set.columns.size(), std::numeric_limits<double>::quiet_NaN());
    if (r >= begins.size() || r >= ends.size()) continue;
    // Welford's running mean and sum of squares: one pass, no cancellation.
    std::vector<double> mean(set.columns.size(), 0), squares(set.columns.size(), 0);
    std::vector<std::uint64_t> count(set.columns.size(), 0);
    for (std::size_t k = begins[r]; k < ends[r]; ++k) {
      const TSeriesLine line = measures.Line(k);
      for (std::size_t c = 0; c < set.columns.size(); ++c) {
        if (measureOf[c] < 0) continue;
        const double v = line.values[static_cast<std::size_t>(measureOf[c])];
        // N/A windows are left out of the count as well as the sum, so they do not pull the mean
        // towards zero.
        if (v != v) continue;
        const double delta = v - mean[c];
        // For windows 2 and 4 the mean goes 2, then 3, and squares goes 0, then 0 + 2 * (4 - 3) =
        // 2; the deviation below is sqrt(2 / 1), about 1.41. The second factor in squares needs
        // the mean already updated, so these two lines keep their order.
        mean[c] += delta / static_cast<double>(++count[c]);
        squares[c] += delta * (v - mean[c]);
      }
    }
    for (std::size_t c = 0; c < set.columns.size(); ++c) {
      if (count[c] == 0) continue;
      row.windowMean[c] = mean[c];
      // The sample deviation divides by count - 1, so a single window is given 0 rather than a
      // division by zero.
      row.windowSd[c] = count[c] > 1 ? std::sqrt(squares[c] / static_cast<double>(count[c] - 1)) : 0;
    }
  }
}

TScene BuildPerTextScene(const std::vector<TPerTextSet>& sets, const std::string& column, bool sorted, double width,
                         double height, const TNumberStyle& style, bool spread) {
  TScene scene;
  scene.width = width;
  scene.height = height;
  scene.rects.push_back({0, 0, width, height, kBack});
  // Each set's column of that name, if it has one.
  std::vector<int> columnOf;
  const std::vector<TTextLine> textLines = TextLines(sets);
  const std::size_t lines = textLines.size();
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const TPerTextSet& s : sets) {
    const auto at = std::find(s.columns.begin(), s.columns.end(), column);
    columnOf.push_back(at == s.columns.end() ? -1 : static_cast<int>(at - s.columns.begin()));
    if (columnOf.back() < 0) continue;
    for (const auto& row : s.rows) {
      const auto c = static_cast<std::size_t>(columnOf.back());
      const double v = row.values[c];
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
      if (spread && c < row.windowMean.size() && std::isfinite(row.windowMean[c])) {
        low = std::min(low, row.windowMean[c] - row.windowSd[c]);
        high = std::max(high, row.windowMean[c] + row.windowSd[c]);
      }
    }
  }
  if (lines == 0 || !(low <= high)) {
    scene.texts.push_back({{width / 2, height / 2}, column + ": no text has a value", TScene::TAlign::kCenter, kText});
    return scene;
  }
  // Some room on both sides of the values, so no dot sits on the frame.
  const double margin = high > low ? (high - low) * 0.05 : std::max(std::abs(low) * 0.05, 1e-9);
  low -= margin;
  high += margin;
  // The order of the lines: the first set's values, largest first (texts
  // without one last), or the list's.
  std::vector<std::size_t> order(lines);
  std::iota(order.begin(), order.end(), 0);
  if (sorted && columnOf[0] >= 0) {
    const auto& rows = sets[0].rows;
    const auto c = static_cast<std::size_t>(columnOf[0]);
    auto key = [&](std::size_t k) {
      const int r = textLines[k].rowOf[0];
      const double v = r >= 0 ? rows[static_cast<std::size_t>(r)].values[c] : std::numeric_limits<double>::quiet_NaN();
      return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
  }
  // Room for the longest name and its "N/A", up to half the picture; a
  // longer name is cut.
  double nameWidth = 40;
  for (const TPerTextSet& s : sets) {
    for (const auto& row : s.rows) nameWidth = std::max(nameWidth, TextWidth(row.name + "  N/A"));
  }
  const double left = std::min(width / 2, nameWidth + 16), right = width - kRight;
  const double top = kTop, bottom = height - kBottom;
  const double step = (bottom - top) / static_cast<double>(lines);
  // Where the picture is narrow, texts start further left and are cut at
  // its edge.
  const auto leftmost = [&](const std::string& text) { return std::max(4.0, std::min(left, width - 4 - TextWidth(text))); };
  const std::string title = column + (sorted ? ", largest first" : ", in the list's order") +
                            (spread ? "; bars: mean \u00B1 SD of the text's windows" : "");
  const double titleX = leftmost(title);
  scene.texts.push_back({{titleX, 16}, ElideText(title, width - 4 - titleX), TScene::TAlign::kLeft, kText});
  // The sets' legend beside the title, when there are several, or under
  // it where the two would meet; each name cut to its share of the width.
  if (sets.size() > 1) {
    const double share = (right - 4) / static_cast<double>(sets.size()) - 20;
    double legendWidth = 0;
    for (const TPerTextSet& s : sets) legendWidth += TextWidth(ElideText(s.set, share)) + 20;
    const double y = titleX + TextWidth(title) + 12 > right - legendWidth ? 32 : 16;
    double x = right;
    for (std::size_t s = sets.size(); s-- > 0;) {
      const TColor color = kSetColors[s % std::size(kSetColors)];
      const std::string name = ElideText(sets[s].set, share);
      scene.texts.push_back({{x, y}, name, TScene::TAlign::kRight, color});
      x -= TextWidth(name) + 20;
      scene.rects.push_back({x + 8, y - 2 * kDot, 2 * kDot, 2 * kDot, color});
    }
  }
  const TTicks ticks = FittingTicks(low, high, right - left, true, style);
  for (double value : ticks.values) {
    const double x = left + (value - low) / (high - low) * (right - left);
    scene.lines.push_back({{x, top}, {x, bottom}, kGrid});
    scene.lines.push_back({{x, bottom}, {x, bottom + 4}, kAxis});
    scene.texts.push_back({{x, bottom + 16}, TickLabel(value, ticks.decimals, style), TScene::TAlign::kCenter, kAxis});
  }
  scene.lines.push_back({{left, bottom}, {right, bottom}, kAxis});
  scene.lines.push_back({{left, top}, {left, bottom}, kAxis});
  // The names only where a line is tall enough to read them; the dots always.
  const bool names = step >= 11;
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t k = order[line];
    const double y = top + (static_cast<double>(line) + 0.5) * step;
    bool any = false;
    const std::string& name = textLines[k].name;
    for (std::size_t s = 0; s < sets.size(); ++s) {
      const int at = textLines[k].rowOf[s];
      if (at < 0 || columnOf[s] < 0) continue;
      const auto c = static_cast<std::size_t>(columnOf[s]);
      const TPerTextSet::TRow& row = sets[s].rows[static_cast<std::size_t>(at)];
      const double v = row.values[c];
      const double barOffset = sets.size() == 1 ? 0
                                                : (static_cast<double>(s) - (static_cast<double>(sets.size()) - 1) / 2) *
                                                      std::min(2 * kDot, step / static_cast<double>(sets.size()));
      if (spread && c < row.windowMean.size() && std::isfinite(row.windowMean[c])) {
        // Mean - SD to mean + SD of the windows, with the mean marked.
        const auto at = [&](double value) { return left + (value - low) / (high - low) * (right - left); };
        const TColor color = kSetColors[s % std::size(kSetColors)];
        const double yBar = y + barOffset;
        scene.lines.push_back({{at(row.windowMean[c] - row.windowSd[c]), yBar}, {at(row.windowMean[c] + row.windowSd[c]), yBar}, color});
        scene.lines.push_back({{at(row.windowMean[c]), yBar - 3}, {at(row.windowMean[c]), yBar + 3}, color});
      }
      if (std::isnan(v)) continue;
      any = true;
      // The sets side by side within the line.
      const double offset = sets.size() == 1 ? 0
                                             : (static_cast<double>(s) - (static_cast<double>(sets.size()) - 1) / 2) *
                                                   std::min(2 * kDot, step / static_cast<double>(sets.size()));
      const double x = left + (v - low) / (high - low) * (right - left);
      const double r = std::min(kDot, std::max(1.0, step / 3));
      scene.rects.push_back({x - r, y + offset - r, 2 * r, 2 * r, kSetColors[s % std::size(kSetColors)]});
    }
    if (names) {
      scene.texts.push_back({{left - 8, y + 4}, ElideText(any ? name : name + "  N/A", left - 12), TScene::TAlign::kRight, kText});
    }
  }
  // What the picture cannot show: names too many to read, and the texts a
  // compared set lacks.
  std::string note = names ? std::string() : std::to_string(lines) + " texts: make the chart taller to read their names";
  const std::string lacking = Lacking(sets, textLines);
  if (!lacking.empty()) note += (note.empty() ? "" : "; ") + lacking;
  if (!note.empty()) {
    const double noteX = leftmost(note);
    scene.texts.push_back({{noteX, height - 6}, ElideText(note, width - 4 - noteX), TScene::TAlign::kLeft, kAxis});
  }
  return scene;
}

}  // namespace lexaret
