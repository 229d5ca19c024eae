#include "charts/ByText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lexaret {

namespace {

// The test subtracts before adding, so it cannot wrap itself; a sum out of range sticks at the
// maximum instead of falling back to a small token.
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

std::uint64_t LagOfSeries(const TSeries& series) {
  if (series.Size() == 0) return 0;
  const std::uint64_t first = series.FirstToken();
  if (series.Size() == 1) return first;
  const std::uint64_t every = series.Line(1).token - first;
  // Lines at 109 and 119 give 109 - 10 + 1 = 100. A first token below the step fits no lag, and
  // the subtraction would wrap.
  return first >= every ? first - every + 1 : first;
}

void AssignLooks(std::vector<TTextCurve>& curves, const std::vector<bool>& drawn) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // How many drawn curves hold each look, among the distinct ones; past
  // them looks are shared, the least used first.
  std::vector<std::size_t> holders(kDistinctCurves, 0);
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const bool isDrawn = k < drawn.size() && drawn[k];
    std::size_t& look = curves[k].look;
    if (!isDrawn || (look != kNone && (look >= kDistinctCurves || holders[look] > 0))) {
      if (!isDrawn && look != kNone) curves[k].lastLook = look;
      look = kNone;
      continue;
    }
    if (look != kNone) ++holders[look];
  }
  // A curve newly drawn takes the look fewest hold, of a colour fewest
  // hold: a few texts drawn are a few colours.
  std::vector<std::size_t> colourHolders(kDistinctColours, 0);
  for (std::size_t look = 0; look < kDistinctCurves; ++look) colourHolders[look % kDistinctColours] += holders[look];
  for (std::size_t k = 0; k < curves.size(); ++k) {
    if (k >= drawn.size() || !drawn[k] || curves[k].look != kNone) continue;
    // Drawn again: the look it had, while no other drawn curve holds it or
    // its colour.
    const std::size_t last = curves[k].lastLook;
    if (last < kDistinctCurves && holders[last] == 0 && colourHolders[last % kDistinctColours] == 0) {
      curves[k].look = last;
      ++holders[last];
      ++colourHolders[last % kDistinctColours];
      continue;
    }
    std::size_t best = 0;
    for (std::size_t look = 1; look < kDistinctCurves; ++look) {
      if (std::pair(holders[look], colourHolders[look % kDistinctColours]) <
          std::pair(holders[best], colourHolders[best % kDistinctColours])) {
        best = look;
      }
    }
    curves[k].look = best;
    ++holders[best];
    ++colourHolders[best % kDistinctColours];
  }
}

std::string CaseText(const TRecordedSettings& recorded) {
  if (recorded.caseSensitive.empty()) return {};
  return recorded.caseSensitive == "no" ? "case-insensitive" : "case-sensitive";
}

std::string SettingsOfSeries(const TSeries& series, const TRecordedSettings& recorded) {
  if (series.Size() == 0) return {};
  // One line alone does not tell the lag from output every; the settings
  // file does.
  const std::uint64_t lag = recorded.lag != 0 ? recorded.lag : LagOfSeries(series);
  std::string text = "lag " + std::to_string(lag);
  // The spacing seen in the series wins over the recorded one, which serves a single line only.
  if (series.Size() >= 2) {
    text += ", every " + std::to_string(series.Line(1).token - series.FirstToken());
  } else if (recorded.every > 1) {
    text += ", every " + std::to_string(recorded.every);
  }
  if (!recorded.format.empty()) text += ", " + recorded.format;
  if (!recorded.caseSensitive.empty()) text += ", " + CaseText(recorded);
  return text;
}

bool SettingsFitSeries(const TRecordedSettings& recorded, const TSeries& series) {
  if (series.Size() == 0 || recorded.lag == 0 || recorded.every == 0) return false;
  // The first line stands at lag + every - 1, the next every tokens on.
  if (recorded.lag > UINT64_MAX - recorded.every || series.FirstToken() != recorded.lag + recorded.every - 1) {
    return false;
  }
  // A single line at 109 fits lag 100, every 10 as well as lag 109, every 1; a second line settles
  // it.
  return series.Size() < 2 || series.Line(1).token - series.FirstToken() == recorded.every;
}

std::vector<TTextCurve> CurvesByText(const TSeries& series, const std::vector<std::vector<std::string>>& averages,
                                     const std::string& set) {
  std::vector<TTextCurve> curves;
  const std::uint64_t lag = LagOfSeries(series);
  if (lag == 0) return curves;
  std::uint64_t offset = 0;
  for (std::size_t r = 1; r < averages.size(); ++r) {
    const std::vector<std::string>& row = averages[r];
    std::uint64_t length = 0;
    // A count that does not parse leaves 0: no curve, and the offset stays.
    std::from_chars(row[1].data(), row[1].data() + row[1].size(), length);
    // Windows wholly inside the file end at its lag-th token or later, and
    // at its last token at the latest.
    if (length >= lag) {
      // With lag 100, every 10 and 250 tokens before a text of 300, its lines run from 359 to 549;
      // the one at 349 still reaches into the text before.
      const std::size_t first = series.LowerBound(SaturatingSum(offset, lag));
      const std::uint64_t end = SaturatingSum(offset, length);
      // One past the final line; at the maximum, end + 1 would wrap to 0.
      const std::size_t last = end == UINT64_MAX ? series.Size() : series.LowerBound(end + 1);
      if (first < last) {
        std::string name = row[0];
        const std::size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        TTextCurve curve{&series, first, last, offset, length, name, set, {}};
        curve.row = r - 1;
        for (int m = 0; m < 3; ++m) {
          if (!ParseResultReal(row[2 + static_cast<std::size_t>(m)], curve.averages[m])) {
            curve.averages[m] = std::numeric_limits<double>::quiet_NaN();
          }
        }
        curves.push_back(std::move(curve));
      }
    }
    // Texts too short for a curve count too, or later ones would start too early.
    offset = SaturatingSum(offset, length);
  }
  return curves;
}

std::string AveragesText(const TTextCurve& curve, const TNumberStyle& style) {
  static const char* const names[3] = {"types ", "hapax ", "entropy "};
  std::string text;
  for (int m = 0; m < 3; ++m) {
    if (m > 0) text += ", ";
    text += names[m];
    const double value = curve.averages[m];
    if (!std::isfinite(value)) {
      text += "N/A";
      continue;
    }
    // Four significant digits.
    const int magnitude = value == 0 ? 0 : DecadeOf(std::abs(value));
    text += TickLabel(value, std::clamp(3 - magnitude, 0, 12), style);
  }
  return text;
}

std::uint64_t LongestText(const std::vector<TTextCurve>& curves) {
  std::uint64_t longest = 0;
  for (const TTextCurve& curve : curves) longest = std::max(longest, curve.length);
  return longest;
}

}  // namespace lexaret
