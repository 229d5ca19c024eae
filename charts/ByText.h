// The "By text" view: each input file's own windows, those that lie wholly
// inside it in the first pass, as a curve of its own that starts at the
// file's first token, so that texts, and the texts of several runs, can be
// laid over one another.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "charts/ChartScene.h"
#include "charts/ResultFiles.h"
#include "charts/Series.h"

namespace lexaret {

struct TTextCurve {
  const TSeries* series = nullptr;
  std::size_t begin = 0, end = 0;  // its lines in the series
  std::uint64_t offset = 0;        // the tokens before the file: a line's x is its token less this
  std::uint64_t length = 0;        // the file's tokens
  std::string name;                // the file, without its folder
  std::string set;                 // the result set it comes from
  // The file's averages from the averages file: types, hapax legomena,
  // entropy (NaN where it says "N/A").
  double averages[3] = {0, 0, 0};
  // Its colour and pattern (CurveColor, CurveDash): kept when other
  // curves are left out of the picture; by position when unset.
  std::size_t look = static_cast<std::size_t>(-1);
  // The look it had when last drawn, taken again when it is drawn again
  // and still free.
  std::size_t lastLook = static_cast<std::size_t>(-1);
  std::size_t row = 0;  // its text's place in the averages file (0: the first text)
};

// Gives each drawn curve a look (CurveColor, CurveDash) no other drawn
// curve has, while there are looks to go round (kDistinctCurves): a curve
// keeps the look it had while it stays drawn, and one newly drawn takes
// the first look free. A curve no longer drawn gives its look up.
void AssignLooks(std::vector<TTextCurve>& curves, const std::vector<bool>& drawn);

// The lag a series was written with, from its first two lines (the first
// line stands at lag + every - 1, the next every tokens on); from one line
// alone, as if every line were written. 0 for an empty series.
std::uint64_t LagOfSeries(const TSeries& series);
// "lag 100, every 10": what the series tells of its run's settings (the
// lag, and output every from its second line); empty for an empty series.
// With the run's settings file: "lag 100, every 10, standard,
// case-insensitive".
std::string SettingsOfSeries(const TSeries& series, const TRecordedSettings& recorded = {});
// Whether a settings file's lag and output every are those of the series,
// so that it speaks of the run that wrote the series (a later run that
// failed or was stopped leaves an earlier run's settings).
bool SettingsFitSeries(const TRecordedSettings& recorded, const TSeries& series);
// "case-insensitive" or "case-sensitive"; empty when not recorded.
std::string CaseText(const TRecordedSettings& recorded);

// The curves of one result set: a curve for each row of its averages file
// (header first) with at least one window wholly inside its file.
std::vector<TTextCurve> CurvesByText(const TSeries& series, const std::vector<std::vector<std::string>>& averages,
                                     const std::string& set);

// "types 27.82, hapax 9.95, entropy 4.141": a curve's averages to four
// digits, for its legend.
std::string AveragesText(const TTextCurve& curve, const TNumberStyle& style);

// One curve's values of `measure` (0 types, 1 hapax, 2 entropy) averaged
// over its windows whose x lies in (x - smoothing, x], at each window's x
// in [from, to]: the x and the mean (windows without a value left out).
std::vector<std::pair<double, double>> SmoothedCurve(const TTextCurve& curve, std::size_t measure,
                                                     std::uint64_t smoothing, double from, double to);

// The three measures, a curve per text over the file tokens [from, to],
// with a legend that names each curve and its file's averages. With
// `smoothing` > 0 each curve is the moving average of its windows over the
// last `smoothing` tokens, and the legend says so.
// Where the legend goes, and whether curves differ by pattern and marker
// from the first (CurveLook).
enum class TLegendPlace { kAbove, kBelow, kNone };
struct TByTextLook {
  bool patterns = false;
  TLegendPlace legend = TLegendPlace::kAbove;
  TValueRange ranges[3];  // types, hapax legomena, entropy
};
TScene BuildByTextScene(const std::vector<TTextCurve>& curves, double from, double to, double width, double height,
                        const TNumberStyle& style = {}, std::uint64_t smoothing = 0, const TByTextLook& look = {});
// The longest text's tokens: the whole x range of the view.
std::uint64_t LongestText(const std::vector<TTextCurve>& curves);

}  // namespace lexaret
