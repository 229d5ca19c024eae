// Reading Lexaret's own result files back, for the Charts window: the series
// into compact arrays, the distributions and the averages. Plain C++; a
// file that is not what its name says gives TError::CannotRead naming the
// line that could not be read, never a partial picture passed off as data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FunctionRef.h"

namespace lexaret {

// One entry per series line: the token number and the window's measures.
struct TSeriesData {
  std::vector<std::uint64_t> tokens;
  std::vector<std::uint32_t> types;
  std::vector<std::uint32_t> hapax;
  std::vector<double> entropy;
  std::size_t Size() const { return tokens.size(); }
};

// Told the bytes read so far, after every piece.
using TReadBytes = TFunctionRef<void(std::uint64_t bytes)>;

TSeriesData ReadSeriesFile(std::u16string_view name, TReadBytes progress = {});

// One distribution: its title ("Number of Types Distribution", ...), the
// class values and the number of windows in each.
struct TDistribution {
  std::string title;
  std::vector<double> values;
  std::vector<std::uint64_t> counts;
};
std::vector<TDistribution> ReadDistributionFile(std::u16string_view name);

// The averages file as rows of fields (the header row first), UTF-8.
std::vector<std::vector<std::string>> ReadAveragesFile(std::u16string_view name);

// A real as the result files write it: digits with any decimal separator
// of up to four bytes, and an optional exponent "E-5". False when `text`
// is not one.
bool ParseResultReal(std::string_view text, double& value);

}  // namespace lexaret
