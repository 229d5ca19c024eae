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

// The least and greatest of every kBlock values in a row, so that a chart of
// a long series finds the range of a pixel column without visiting each of
// its lines.
template <class T>
struct TBlockSummary {
  static constexpr std::size_t kBlock = 64;
  std::vector<T> min, max;
  void Build(const std::vector<T>& values);
  // True when built from `count` values.
  bool Covers(std::size_t count) const { return min.size() == (count + kBlock - 1) / kBlock; }
};

// One entry per series line: the token number and the window's measures.
struct TSeriesData {
  std::vector<std::uint64_t> tokens;
  std::vector<std::uint32_t> types;
  std::vector<std::uint32_t> hapax;
  std::vector<double> entropy;
  // Made by ReadSeriesFile, or by Summarize after the arrays are filled.
  TBlockSummary<std::uint32_t> typesBlocks, hapaxBlocks;
  TBlockSummary<double> entropyBlocks;
  // The file ended in a line without its line end (a series still being
  // written): that line was left out.
  bool unfinishedLineLeftOut = false;
  std::size_t Size() const { return tokens.size(); }
  void Summarize();
};

// Told the bytes read so far, after every piece; false stops the reading,
// which then throws TError::Stopped().
using TReadBytes = TFunctionRef<bool(std::uint64_t bytes)>;

// Whole lines only: an unfinished last line is left out (and said so).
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
