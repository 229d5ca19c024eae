// A series file read back for the charts, in bounded memory whatever its
// length. Every line's values are summarised per block of lines (the least
// and greatest of each measure, the first and last token, the byte where
// the block starts), so that a chart of the whole series costs a pass over
// the blocks. The lines themselves stay in memory while they fit a budget;
// beyond it they are read back from the file, a block at a time, when a
// zoomed view or the read-out needs their exact values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charts/Columns.h"
#include "charts/LineReader.h"
#include "platform/FileSystem.h"

namespace lexaret {

// One line of the series file.
struct TSeriesLine {
  std::uint64_t token = 0;
  std::uint32_t types = 0, hapax = 0;
  double entropy = 0;
  bool operator==(const TSeriesLine&) const = default;
};

// The summary of a block of consecutive lines.
struct TSeriesBlock {
  std::uint64_t firstToken = 0, lastToken = 0;
  std::uint64_t offset = 0;  // the byte in the file where its first line starts
  std::uint32_t typesMin = 0, typesMax = 0, hapaxMin = 0, hapaxMax = 0;
  double entropyMin = 0, entropyMax = 0;
  // The sum of its lines' hashes (each of its bytes and its place): a block
  // read back from a file that changed since does not give it again.
  std::uint64_t hash = 0;
};

// What a series may hold in memory. The defaults keep a series under about
// 320 MB at its peak (the lines' array while it doubles), however long it is.
struct TSeriesBudget {
  std::size_t linesInMemory = std::size_t{1} << 23;  // beyond it, lines are read back from the file
  std::size_t blocks = std::size_t{1} << 21;         // reached, neighbouring blocks are merged
};

// Each measure's least and greatest value per pixel column: types, hapax
// legomena, entropy.
using TMeasureColumns = std::array<std::vector<TColumnRange>, 3>;

class TSeries {
 public:
  TSeries() = default;
  // Reads a series file; whole lines only: an unfinished last line is left
  // out (and said so). Throws TError.
  static TSeries Read(std::u16string_view name, TReadBytes progress = {}, TSeriesBudget budget = {});
  // A series of the given lines, held in memory (tokens ascending).
  static TSeries FromLines(std::vector<TSeriesLine> lines);

  std::size_t Size() const { return size_; }
  bool UnfinishedLineLeftOut() const { return unfinished_; }
  // False when the lines are read back from the file as they are needed.
  bool LinesInMemory() const { return size_ == lines_.size(); }
  std::size_t LinesPerBlock() const { return linesPerBlock_; }
  // What the series holds in memory, in bytes.
  std::size_t MemoryBytes() const;

  std::uint64_t FirstToken() const { return blocks_.empty() ? 0 : blocks_.front().firstToken; }
  std::uint64_t LastToken() const { return blocks_.empty() ? 0 : blocks_.back().lastToken; }
  // The line at `index` (< Size()).
  TSeriesLine Line(std::size_t index) const;
  // The first line whose token is `token` or more; Size() when none is.
  std::size_t LowerBound(std::uint64_t token) const;

  // For the lines [begin, end) whose x, their token less `offset`, lies in
  // [from, to]: each measure's least and greatest value in each of
  // `columns` equal columns over [from, to]. Exact: a block lying wholly in
  // one column counts by its summary, any other by its lines.
  TMeasureColumns Columns(std::size_t begin, std::size_t end, std::uint64_t offset, double from, double to,
                          std::size_t columns) const;
  TMeasureColumns Columns(double from, double to, std::size_t columns) const {
    return Columns(0, size_, 0, from, to, columns);
  }

 private:
  class TBlockLines;
  void AddLine(const TSeriesLine& line, std::uint64_t offset, std::uint64_t hash, const TSeriesBudget& budget);
  template <class TReached>
  std::size_t FirstLine(std::size_t begin, std::size_t end, TReached reached, TBlockLines& reader) const;

  std::u16string name_;
  TFileIdentity identity_{};
  std::uint64_t end_ = 0;  // the byte after the last whole line
  std::size_t size_ = 0;
  std::size_t linesPerBlock_ = 64;
  std::vector<TSeriesBlock> blocks_;
  std::vector<TSeriesLine> lines_;  // every line, or none
  bool unfinished_ = false;
  // The block last read back from the file.
  mutable std::size_t cachedBlock_ = SIZE_MAX;
  mutable std::vector<TSeriesLine> cached_;
};

}  // namespace lexaret
