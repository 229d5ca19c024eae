/*
 * Fills a TLocale's lookup tables once, in its constructor, so that lowering a unit later is one
 * array read. The current locale of the process sits in one mutex-guarded slot. Replacing it swaps
 * only the shared pointer, so a holder of the old locale keeps using it unchanged.
 */
#include "platform/Locale.h"

#include <cstdint>
#include <mutex>

#include "platform/Utf8.h"

namespace lexaret {
namespace {

// Covers the units first + k * stride for k below count: 65, 26, 1 and delta 32 would lower A-Z.
struct TLowerCaseRun {
  std::uint16_t first;
  std::uint16_t count;
  std::uint16_t stride;
  std::int32_t delta;
};

constexpr TLowerCaseRun kLowerCaseRuns[] = {
#include "platform/LowerCaseRuns.inc"
};

std::mutex gProcessLocaleMutex;
TLocaleRef& ProcessLocaleSlot() {
  static TLocaleRef locale = std::make_shared<const TLocale>();
  return locale;
}

}  // namespace

TLocale::TLocale(const TLocaleSettings& settings) : settings_(settings) {
  for (std::uint32_t unit = 0; unit < 65536; ++unit) lowerCase_[unit] = static_cast<char16_t>(unit);
  for (const TLowerCaseRun& run : kLowerCaseRuns) {
    for (std::uint32_t k = 0; k < run.count; ++k) {
      std::uint32_t unit = run.first + k * run.stride;
      lowerCase_[unit] = static_cast<char16_t>(static_cast<std::int32_t>(unit) + run.delta);
    }
  }
  // Set after the runs, which could otherwise overwrite it.
  if (settings.turkicCasing) lowerCase_[u'I'] = u'\u0131';
  decimalSeparatorUtf8_ = EncodeUtf8(std::u16string_view(&settings_.decimalSeparator, 1));
}

bool TLocale::CodePageIsUtf8() const { return lexaret::CodePageIsUtf8(settings_.codePage); }

TLocaleRef ProcessLocale() {
  std::lock_guard<std::mutex> lock(gProcessLocaleMutex);
  return ProcessLocaleSlot();
}

void SetProcessLocale(const TLocaleSettings& settings) {
  // Built before locking, so readers need not wait while the map is filled.
  auto locale = std::make_shared<const TLocale>(settings);
  std::lock_guard<std::mutex> lock(gProcessLocaleMutex);
  ProcessLocaleSlot() = std::move(locale);
}

bool CodePageIsUtf8(std::string_view codePage) {
  std::string folded;
  for (char c : codePage) {
    // "UTF-8" and "utf_8" thus both compare as "utf8".
    if (c == '-' || c == '_') continue;
    folded.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return folded == "utf8" || folded == "65001";
}

}  // namespace lexaret
