/*
 * Turns the word counts gathered for one text into its sums, emptying them for the next text, then
 * forms the chosen measures from those sums alone.
 */
#include "stats/TextCounts.h"

#include <limits>
#include <optional>
#include <unordered_map>

namespace lexaret {

TTextSums TTextCounts::Take(bool hdd, std::uint32_t hddSample) {
  TTextSums sums;
  sums.tokens = tokens_;
  TWindowCounts& w = sums.counts;
  // Most types share their count with many others (Zipf): each count's
  // terms are made once.
  std::unordered_map<std::uint32_t, unsigned __int128> hddTerms, logTerms;
  const bool fits = tokens_ <= std::numeric_limits<std::uint32_t>::max();
  for (const std::uint32_t word : words_) {
    const std::uint32_t c = counts_[word];
    // Zeroing just the listed words costs the text's distinct words, not the whole vocabulary, and
    // keeps counts_ at its grown size.
    counts_[word] = 0;
    ++w.types;
    w.hapax += c == 1;
    w.dislegomena += c == 2;
    w.squares += std::uint64_t{c} * c;
    auto log = logTerms.try_emplace(c, 0);
    if (log.second) log.first->second = CountLogTerm(0, c, 0);
    w.countLogs += log.first->second;
    // HddTerm takes N in 32 bits; for a longer text the sum stays 0 and TextValues gives NaN
    // instead.
    if (hdd && fits) {
      auto term = hddTerms.try_emplace(c, 0);
      if (term.second) term.first->second = HddTerm(static_cast<std::uint32_t>(tokens_), c, hddSample);
      w.hdd += term.first->second;
    }
  }
  words_.clear();
  tokens_ = 0;
  return sums;
}

std::vector<double> TextValues(const TTextSums& sums, TMeasureSet measures, std::uint32_t hddSample) {
  std::vector<double> values;
  const bool fits = sums.tokens > 0 && sums.tokens <= std::numeric_limits<std::uint32_t>::max();
  std::optional<TMeasureValues> measure;
  if (fits) measure.emplace(static_cast<std::uint32_t>(sums.tokens), hddSample);
  for (TMeasure m : MeasuresOf(measures)) {
    // An empty text still gets one NaN per chosen measure, so the values keep their number and
    // order.
    values.push_back(fits ? measure->Value(m, sums.counts) : std::numeric_limits<double>::quiet_NaN());
  }
  return values;
}

}  // namespace lexaret
