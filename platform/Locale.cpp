#include "platform/Locale.h"

#include <cstdint>

#include "platform/Utf8.h"

namespace lexaret {
namespace detail {
char16_t gLowerCaseMap[65536];
}  // namespace detail

namespace {

struct TLowerCaseRun {
  std::uint16_t first;
  std::uint16_t count;
  std::uint16_t stride;
  std::int32_t delta;
};

constexpr TLowerCaseRun kLowerCaseRuns[] = {
#include "platform/LowerCaseRuns.inc"
};

TLocaleSettings gLocale;
std::string gDecimalSeparatorUtf8 = ".";

void BuildLowerCaseMap(bool turkic) {
  for (std::uint32_t unit = 0; unit < 65536; ++unit) {
    detail::gLowerCaseMap[unit] = static_cast<char16_t>(unit);
  }
  for (const TLowerCaseRun& run : kLowerCaseRuns) {
    for (std::uint32_t k = 0; k < run.count; ++k) {
      std::uint32_t unit = run.first + k * run.stride;
      detail::gLowerCaseMap[unit] = static_cast<char16_t>(static_cast<std::int32_t>(unit) + run.delta);
    }
  }
  if (turkic) detail::gLowerCaseMap[u'I'] = u'\u0131';
}

// The process starts with the untailored map and a full stop, so that the
// core works before (and without) reading the user's locale.
struct TDefaultLocale {
  TDefaultLocale() { ApplyLocale(TLocaleSettings{}); }
} gDefaultLocale;

}  // namespace

void ApplyLocale(const TLocaleSettings& settings) {
  gLocale = settings;
  BuildLowerCaseMap(settings.turkicCasing);
  gDecimalSeparatorUtf8 = EncodeUtf8(std::u16string_view(&gLocale.decimalSeparator, 1));
}

const TLocaleSettings& CurrentLocale() { return gLocale; }

const std::string& DecimalSeparatorUtf8() { return gDecimalSeparatorUtf8; }

bool CodePageIsUtf8(std::string_view codePage) {
  std::string folded;
  for (char c : codePage) {
    if (c == '-' || c == '_') continue;
    folded.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return folded == "utf8" || folded == "65001";
}

}  // namespace lexaret
