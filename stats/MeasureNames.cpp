/*
 * Turns a user's list into two sets, one name at a time: each is normalized, then tried as a
 * group, as an order measure and last as a window measure.
 */
#include "stats/MeasureNames.h"

namespace lexaret {

std::string NormalMeasureName(std::string_view name) {
  std::string normal(name);
  for (char& c : normal) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return normal;
}

bool ParseMeasureNames(std::string_view list, TMeasureSet& along, TOrderSet& order, std::string& unknown) {
  constexpr TOrderSet kAllOrder = TOrderSet::First(kOrderMeasureCount);
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view given = list.substr(0, comma);
    const std::string name = NormalMeasureName(given);
    TOrderMeasure one;
    TMeasureSet set;
    std::string ignored;
    if (name == kAllGroup) {
      along |= kAllMeasures;
      order |= kAllOrder;
    } else if (name == kWindowGroup) {
      along |= kAllMeasures;
    } else if (name == kOrderGroup) {
      order |= kAllOrder;
    } else if (ParseOrderMeasure(name, one)) {
      order |= TOrderSet::Of(one);
    } else if (!name.empty() && ParseMeasureList(name, set, ignored)) {
      along |= set;
    } else {
      // Names ahead of the unknown one stay added to the sets.
      unknown = std::string(given);
      return false;
    }
    if (comma == std::string_view::npos) return true;
    // After "window," the rest is empty, so the next pass ends with an empty unknown name.
    list.remove_prefix(comma + 1);
  }
}

}  // namespace lexaret
