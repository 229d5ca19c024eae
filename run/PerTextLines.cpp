/*
 * Builds the tab-separated column names and value text of a per-text table; values must come in
 * the header's order, measures before order measures.
 */
#include "run/PerTextLines.h"

#include <cmath>

#include "numeric/NumberText.h"

namespace lexaret {

std::string PerTextHeader(TMeasureSet measures, TOrderSet order) {
  std::string header = "File Name\tNumber Of Tokens";
  for (TMeasure m : MeasuresOf(measures)) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (!Has(order, static_cast<TOrderMeasure>(m))) continue;
    header += '\t';
    header += kOrderMeasureTable[m].name;
  }
  return header;
}

std::string ValuesText(const std::vector<double>& values, std::string_view separator) {
  std::string text;
  for (const double value : values) {
    // The tab goes before each value but the first, so 2 and NaN give 2, a tab and N/A, and no
    // values give empty text.
    if (!text.empty()) text += '\t';
    if (!std::isfinite(value)) {  // undefined; an infinity would otherwise read as 0
      text += "N/A";
    } else {
      AppendReal(text, value, separator);
    }
  }
  return text;
}

}  // namespace lexaret
