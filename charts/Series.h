// A series read back for the charts, in bounded memory whatever its length:
// the series file (types, hapax legomena, entropy) or the measures file (the
// chosen measures, N/A where undefined), each a token number and some values
// per line. Every block of lines is summarised (the least and greatest of
// each value, the first and last token, the byte where the block starts, a
// hash of its lines), so that a chart of the whole series costs a pass over
// the blocks. The lines themselves stay in memory while they fit a budget;
// beyond it they are read back from the file, a block at a time, when a
// zoomed view or the read-out needs their exact values.
//
// Not safe for concurrent use: a view reads its blocks back through a
// cache of one block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charts/Columns.h"
#include "charts/LineReader.h"
#include "platform/FileSystem.h"

namespace lexaret {

// One line: its token and its values (NaN where the file says N/A).
struct TSeriesLine {
  std::uint64_t token = 0;
  std::vector<double> values;
  bool operator==(const TSeriesLine& other) const;
};

// What a series may hold in memory, in bytes: at most about 400 MB with
// the defaults, however long it is.
struct TSeriesBudget {
  std::size_t lineBytes = std::size_t{1} << 28;   // beyond it, lines are read back from the file
  std::size_t blockBytes = std::size_t{1} << 27;  // reached, neighbouring blocks are merged
};

// Each value's least and greatest per pixel column.
using TMeasureColumns = std::vector<std::vector<TColumnRange>>;

class TSeries {
 public:
  TSeries() = default;
  // Reads a series file; whole lines only: an unfinished last line is left
  // out (and said so). Throws TError.
  static TSeries Read(std::u16string_view name, TReadBytes progress = {}, TSeriesBudget budget = {});
  // The same for a measures file: its header names the values.
  static TSeries ReadMeasures(std::u16string_view name, TReadBytes progress = {}, TSeriesBudget budget = {});
  // A series of the given lines, held in memory (tokens ascending, each
  // with `names.size()` values).
  static TSeries FromLines(std::vector<std::string> names, const std::vector<TSeriesLine>& lines);

  std::size_t Size() const { return size_; }
  // The values' names: the file's header less "Number of Tokens".
  const std::vector<std::string>& Names() const { return names_; }
  bool IsMeasures() const { return measures_; }
  bool UnfinishedLineLeftOut() const { return unfinished_; }
  // False when the lines are read back from the file as they are needed.
  bool LinesInMemory() const { return size_ == tokens_.size(); }
  std::size_t LinesPerBlock() const { return linesPerBlock_; }
  // What one block's summary takes, for `values` values a line.
  static std::size_t BlockBytes(std::size_t values) { return sizeof(TBlock) + 2 * values * sizeof(double); }
  // What the series holds in memory, in bytes.
  std::size_t MemoryBytes() const;

  std::uint64_t FirstToken() const { return blocks_.empty() ? 0 : blocks_.front().firstToken; }
  std::uint64_t LastToken() const { return blocks_.empty() ? 0 : blocks_.back().lastToken; }
  // The line at `index` (< Size()).
  TSeriesLine Line(std::size_t index) const;
  // The first line whose token is `token` or more; Size() when none is.
  std::size_t LowerBound(std::uint64_t token) const;

  // For the lines [begin, end) whose x, their token less `offset`, lies in
  // [from, to]: each value's least and greatest in each of `columns` equal
  // columns over [from, to] (N/A left out). Exact: a block lying wholly in
  // one column counts by its summary, any other by its lines.
  TMeasureColumns Columns(std::size_t begin, std::size_t end, std::uint64_t offset, double from, double to,
                          std::size_t columns) const;
  TMeasureColumns Columns(double from, double to, std::size_t columns) const {
    return Columns(0, size_, 0, from, to, columns);
  }

 private:
  struct TBlock {
    std::uint64_t firstToken = 0, lastToken = 0;
    std::uint64_t offset = 0;  // the byte in the file where its first line starts
    // The sum of its lines' hashes (each of its bytes and its place): a
    // block read back from a file that changed since does not give it again.
    std::uint64_t hash = 0;
    std::uint64_t lines = 0;
  };
  struct TParsed;
  class TBlockLines;
  static TSeries ReadFile(std::u16string_view name, TReadBytes progress, TSeriesBudget budget, bool measures);
  void Start(std::vector<std::string> names, const TSeriesBudget& budget);
  void AddLine(std::uint64_t token, const double* values, std::uint64_t offset, std::uint64_t hash);
  void MergeBlocks();
  // Room for `lines` lines, within the budget.
  void Reserve(std::uint64_t lines);
  double* Least(std::size_t block) { return &least_[block * names_.size()]; }
  double* Most(std::size_t block) { return &most_[block * names_.size()]; }
  const double* Least(std::size_t block) const { return &least_[block * names_.size()]; }
  const double* Most(std::size_t block) const { return &most_[block * names_.size()]; }
  template <class TReached>
  std::size_t FirstLine(std::size_t begin, std::size_t end, TReached reached, TBlockLines& reader) const;

  std::u16string name_;
  std::vector<std::string> names_;
  bool measures_ = false;
  TFileIdentity identity_{};
  std::uint64_t end_ = 0;  // the byte after the last whole line
  std::size_t size_ = 0;
  std::size_t linesPerBlock_ = 64;
  std::size_t maxBlocks_ = 0, maxLinesInMemory_ = 0;
  std::vector<TBlock> blocks_;
  std::vector<double> least_, most_;  // per block, a value each (NaN: none)
  std::vector<std::uint64_t> tokens_;  // every line's, or none
  std::vector<double> values_;         // every line's values, or none
  bool unfinished_ = false;
  // The block last read back from the file.
  mutable std::size_t cachedBlock_ = SIZE_MAX;
  mutable std::vector<std::uint64_t> cachedTokens_;
  mutable std::vector<double> cachedValues_;
};

}  // namespace lexaret
