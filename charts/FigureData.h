// The values a figure plots, as a table another program can draw again:
// tab-separated, a header line, one value a line per curve and point
// ("long" form, as R's ggplot2 and pandas take it), numbers to 15
// significant digits with a decimal point, N/A where a value is undefined.
#pragma once

#include <string>
#include <vector>

#include "charts/ByText.h"
#include "charts/PerText.h"
#include "charts/ResultFiles.h"
#include "charts/Series.h"

namespace lexaret {

// Along the text (or the measures): each line of the series whose token
// lies in [from, to], each value a line: "Token  Measure  Value".
std::vector<std::string> SeriesData(const TSeries& series, double from, double to);
// By text: each drawn text's points in [from, to] of its own tokens, as the
// figure draws them (its moving averages with `smoothing` > 0):
// "Text  Measure  Token of the text  Value".
std::vector<std::string> ByTextData(const std::vector<TTextCurve>& curves, double from, double to, std::uint64_t smoothing);
// The distributions: "Distribution  Value  Windows".
std::vector<std::string> DistributionData(const std::vector<TDistribution>& distributions);
// Per text: each set's value of `column` for each text: "Set  Text  Value".
std::vector<std::string> PerTextData(const std::vector<TPerTextSet>& sets, const std::string& column);

}  // namespace lexaret
