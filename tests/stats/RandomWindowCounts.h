// Windows' counts drawn at random for the measures' tests: V from 2 to 100,
// V1, V2, S2, the evenness and HD-D sums in the ranges windows of 100
// tokens give, so that many come back and many share a table's place.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "stats/Measures.h"

namespace lexaret::test {

inline std::vector<TWindowCounts> RandomWindowCounts(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<TWindowCounts> windows;
  windows.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    TWindowCounts w;
    w.types = 2 + random() % 99;
    w.hapax = random() % (w.types + 1);
    w.dislegomena = random() % (w.types - w.hapax + 1);
    w.squares = 100 + random() % 3000;
    w.countLogs = (static_cast<unsigned __int128>(random() % 400) << 64) | random();
    w.hdd = (static_cast<unsigned __int128>(random() % 40) << 64) | random();
    w.entropy = 3.5;
    windows.push_back(w);
  }
  return windows;
}

}  // namespace lexaret::test
