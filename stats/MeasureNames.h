// The names users give measures, in every front end: a measure's short name
// in any case, with '_' or '-' ("vocd_d", "VOCD-D"; the Python columns are
// spelled with '_'), and the groups "window" (every measure along the
// window), "order" (every measure of a text's order) and "all" (both).
#pragma once

#include <string>
#include <string_view>

#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {

inline constexpr char kWindowGroup[] = "window";
inline constexpr char kOrderGroup[] = "order";
inline constexpr char kAllGroup[] = "all";

// `name` as the tables spell short names: ASCII lowercased, '_' as '-'.
std::string NormalMeasureName(std::string_view name);

// A comma-separated list of names and groups, in any order, added to
// `along` and `order`. False, with the first name that is none in
// `unknown` (as given), when one is not known; an empty name is unknown.
bool ParseMeasureNames(std::string_view list, TMeasureSet& along, TOrderSet& order, std::string& unknown);

}  // namespace lexaret
