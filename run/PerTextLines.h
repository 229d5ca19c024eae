// The lines of a per-text file (STEM-PerText.txt), as the processing run and
// the corpus run write them: a header of the chosen measures' names, then a
// line a text with its name, its tokens and its values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {

// "File Name<TAB>Number Of Tokens", the chosen measures' names, then those
// of the chosen measures of the texts' order.
std::string PerTextHeader(TMeasureSet measures, TOrderSet order);

// Values TAB-separated in the locale's number text (`separator` its decimal
// separator), N/A where undefined (NaN, or an infinity).
std::string ValuesText(const std::vector<double>& values, std::string_view separator);

}  // namespace lexaret
