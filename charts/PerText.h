// The "Per text" view: one value of each text (a column of STEM-PerText.txt)
// as a dot beside the text's name, in list order or sorted, for one result
// set or several side by side (a colour each).
#pragma once

#include <string>
#include <vector>

#include "charts/Axis.h"
#include "charts/ChartScene.h"
#include "charts/Series.h"

namespace lexaret {

// One result set's per-text file: its measures' names and, for each text,
// its name (without its folder) and values (NaN where the file says N/A).
struct TPerTextSet {
  std::string set;                   // the result set's name, for the legend
  std::vector<std::string> columns;  // the measures, after the token count
  struct TRow {
    std::string name;
    std::vector<double> values;      // one per column
    // For a column that is also a measure along the window: the mean and
    // the standard deviation of the text's windows (NaN where not known).
    std::vector<double> windowMean, windowSd;
  };
  std::vector<TRow> rows;
};

// Fills each row's window means and SDs from a measures series: the lines
// [curves[k].begin, curves[k].end) of `measures` are the k-th text's
// windows (as CurvesByText finds them in the series the measures go
// with), and a column is taken where the measures have one of its name.
void AddWindowSpread(TPerTextSet& set, const TSeries& measures, const std::vector<std::size_t>& begins,
                     const std::vector<std::size_t>& ends);

// The set from the per-text file's rows (header first, as ReadAveragesFile
// gives them). Throws TError::CannotRead naming the row when a field is no
// number and not N/A.
TPerTextSet PerTextFromRows(const std::vector<std::vector<std::string>>& rows, const std::string& set);

// The dots of `column` (a name among the sets' columns) for the texts of
// every set, sorted by the first set's values (largest first) or in list
// order; the sets' dots of one text, paired by its name (not its place in
// the list), side by side on its line, and a note of the texts a set
// lacks. Texts without a value are listed with "N/A".
// With `spread`, each dot also gets a bar from mean - SD to mean + SD of
// the text's windows, where they are known.
TScene BuildPerTextScene(const std::vector<TPerTextSet>& sets, const std::string& column, bool sorted, double width,
                         double height, const TNumberStyle& style = {}, bool spread = false);

}  // namespace lexaret
