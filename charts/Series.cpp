/*
 * Reads a series or measures file into blocks of consecutive lines, each with its first and last
 * token, a hash and the least and greatest value of each column, and answers queries from them.
 * Lines go through ParseLine and AddLine; when the block limit is reached, neighbouring blocks
 * merge and double in length. The lines themselves stay in memory while the budget allows, and
 * after that TBlockLines reads a block back from the file and checks it against its summary.
 * Searches rely on tokens rising strictly from line to line. Queries that read from the file share
 * one cached block kept in the series.
 */
#include "charts/Series.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

#include "charts/ResultFiles.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

constexpr std::string_view kTokensName = "Number of Tokens";
constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy";
// Lexaret's own lines hold some tens of bytes a value; a longer one is no
// line of its, and a file without line ends cannot make the reader hold it.
constexpr std::size_t kLongestLine = 8192;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The field up to the next TAB, taken off `line`; false when there is none.
bool NextField(std::string_view& line, std::string_view& field, bool last) {
  const std::size_t tab = line.find('\t');
  if (last) {
    // A TAB left over in the last field means more fields than the header has, so the line is
    // refused.
    if (tab != std::string_view::npos) return false;
    field = line;
    line = {};
    return true;
  }
  if (tab == std::string_view::npos) return false;
  field = line.substr(0, tab);
  line.remove_prefix(tab + 1);
  return true;
}

// A series line: "tokens<TAB>types<TAB>hapax<TAB>entropy"; a measures line:
// "tokens" and `count` values, each a real or N/A.
bool ParseLine(std::string_view line, bool measures, std::size_t count, std::uint64_t& token, double* values) {
  std::string_view field;
  if (!NextField(line, field, false) || !ParseResultWhole(field, token)) return false;
  for (std::size_t k = 0; k < count; ++k) {
    if (!NextField(line, field, k + 1 == count)) return false;
    if (measures) {
      if (field == "N/A") {
        values[k] = kNone;
      } else if (!ParseResultReal(field, values[k])) {
        return false;
      }
    } else if (k < 2) {
      // Types and hapax counts must fit 32 bits; 4294967295 passes, 4294967296 does not. A double
      // holds each such number exactly.
      std::uint32_t whole;
      if (!ParseResultWhole(field, whole)) return false;
      values[k] = whole;
    } else if (!ParseResultReal(field, values[k])) {
      return false;
    }
  }
  return true;
}

// A line's bytes and its place in the file, mixed into 64 bits.
std::uint64_t LineHash(std::string_view line, std::uint64_t index) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // Block hashes are sums, which ignore order, so the line's index goes in here: lines that swap
  // places then do not simply add up to the same sum. The length tells a short tail from one that
  // ends in zero bytes.
  std::uint64_t hash = (index + 1) * kMultiplier ^ line.size();
  auto mix = [&](std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  };
  std::size_t at = 0;
  for (; at + 8 <= line.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, line.data() + at, line.size() - at);
  mix(tail);
  mix(hash >> 32);
  return hash;
}

// The least and greatest so far, NaN for none yet; N/A values are left out.
void Widen(double& least, double& most, double value) {
  if (value != value) return;
  if (least != least) {
    least = most = value;
    return;
  }
  least = std::min(least, value);
  most = std::max(most, value);
}

// A line's place on the x axis: its token less the offset, as a double.
double XOf(std::uint64_t token, std::uint64_t offset) {
  // Subtracting as integers keeps small distances exact: token 2^60 + 1 less offset 2^60 gives 1,
  // while converting both to double first would give 0. The larger number is put first because an
  // unsigned difference would wrap below zero.
  return token >= offset ? static_cast<double>(token - offset) : -static_cast<double>(offset - token);
}

}  // namespace

bool TSeriesLine::operator==(const TSeriesLine& other) const {
  if (token != other.token || values.size() != other.values.size()) return false;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // NaN differs from itself, so two N/A values need this test to count as equal.
    const bool bothNone = values[k] != values[k] && other.values[k] != other.values[k];
    if (!bothNone && values[k] != other.values[k]) return false;
  }
  return true;
}

// The lines of one block: from memory, or read back from the file and
// checked against the block's summary, so that a file changed since it was
// read gives an error and never another series' values.
class TSeries::TBlockLines {
 public:
  struct TView {
    const std::uint64_t* tokens;
    const double* values;  // names_.size() a line
  };

  explicit TBlockLines(const TSeries& series) : series_(series) {}

  // Gives the tokens and values of a block's lines, indexed from the block's start. In file mode
  // the pointers lead into the series' cache and hold until another block is read, by this reader
  // or another one on the same series.
  TView Of(std::size_t block) {
    const std::size_t first = block * series_.linesPerBlock_;
    const std::size_t width = series_.names_.size();
    if (series_.LinesInMemory()) return {series_.tokens_.data() + first, series_.values_.data() + first * width};
    if (series_.cachedBlock_ != block) Read(block, first);
    return {series_.cachedTokens_.data(), series_.cachedValues_.data()};
  }

 private:
  void Read(std::size_t block, std::size_t first) {
    if (!file_) {
      file_.emplace(series_.name_, TInputKind::RegularFile);
      const TFileStamp stamp = file_->Stamp();
      // The file may have grown since, as only the bytes up to end_ were summarised; a shorter one
      // can no longer hold them.
      if (!(stamp.identity == series_.identity_) || stamp.size < series_.end_) throw Changed();
    }
    const TBlock& summary = series_.blocks_[block];
    // A block runs to the start of the next one, and the last block to the byte after the last
    // line feed seen.
    const std::uint64_t end = block + 1 < series_.blocks_.size() ? series_.blocks_[block + 1].offset : series_.end_;
    bytes_.resize(static_cast<std::size_t>(end - summary.offset));
    if (file_->ReadAt(summary.offset, bytes_.data(), bytes_.size()) != bytes_.size()) throw Changed();
    const std::size_t width = series_.names_.size();
    // The cache is disowned before it is overwritten: if a check below throws, no later call takes
    // the half-filled vectors for a block.
    series_.cachedBlock_ = SIZE_MAX;
    std::vector<std::uint64_t>& tokens = series_.cachedTokens_;
    std::vector<double>& values = series_.cachedValues_;
    tokens.clear();
    values.clear();
    std::string_view text(bytes_);
    std::uint64_t hash = 0;
    while (!text.empty()) {
      const std::size_t lf = text.find('\n');
      if (lf == std::string_view::npos) throw Changed();
      std::string_view line = text.substr(0, lf);
      text.remove_prefix(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::uint64_t token;
      // Room is made first, since resizing may move the values that the pointer below leads to.
      values.resize(values.size() + width);
      if (!ParseLine(line, series_.measures_, width, token, values.data() + values.size() - width)) throw Changed();
      // The index must be the line's place among the lines of the whole series, as ReadFile hashed
      // it, not its place in the block.
      hash += LineHash(line, first + tokens.size());
      tokens.push_back(token);
    }
    // A block has at least one line, so an empty read fails the first comparison before front()
    // and back() are called.
    if (tokens.size() != summary.lines || tokens.front() != summary.firstToken ||
        tokens.back() != summary.lastToken || hash != summary.hash) {
      throw Changed();
    }
    series_.cachedBlock_ = block;
  }

  TError Changed() const {
    return TError::CannotRead(series_.name_, "The file has changed since it was read for the charts; open it again");
  }

  const TSeries& series_;
  std::optional<TInputFile> file_;
  std::string bytes_;
};

TSeries TSeries::Read(std::u16string_view name, TReadBytes progress, TSeriesBudget budget) {
  return ReadFile(name, progress, budget, false);
}

TSeries TSeries::ReadMeasures(std::u16string_view name, TReadBytes progress, TSeriesBudget budget) {
  return ReadFile(name, progress, budget, true);
}

TSeries TSeries::ReadFile(std::u16string_view name, TReadBytes progress, TSeriesBudget budget, bool measures) {
  TSeries series;
  series.name_ = name;
  series.measures_ = measures;
  TInputFile file(name, TInputKind::RegularFile);
  series.identity_ = file.Stamp().identity;
  const char* what = measures ? "a measures file" : "a series file";
  std::vector<double> values;
  const TLinesRead read = ForEachLine(
      file, name, progress, kLongestLine, what, [&](std::string_view line, std::uint64_t number, std::uint64_t offset) {
        if (number == 1) {
          std::vector<std::string> names;
          if (measures) {
            std::string_view rest = line;
            std::string_view field;
            const bool tokensFirst = NextField(rest, field, false) && field == kTokensName;
            while (tokensFirst && !rest.empty()) {
              const std::size_t tab = rest.find('\t');
              names.emplace_back(rest.substr(0, tab));
              if (names.back().empty()) break;
              rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
            }
            if (!tokensFirst || names.empty() || names.back().empty()) {
              throw TError::CannotRead(name, "Line 1 is not the header of a measures file");
            }
          } else {
            if (line != kSeriesHeader) throw TError::CannotRead(name, "Line 1 is not the header of a series file");
            names = {"types", "hapax legomena", "entropy (bits)"};
          }
          series.Start(std::move(names), budget);
          // No line is shorter than 8 bytes ("1<TAB>1<TAB>1<TAB>0" and its
          // line end), so this much room is never outgrown: the arrays are
          // not copied as they fill (what is never written takes no memory).
          series.Reserve(file.SizeHint() / 8 + 1);
          values.resize(series.names_.size());
          return;
        }
        std::uint64_t token;
        // Equal or falling tokens are refused here, because FirstLine halves the blocks and lines
        // by token.
        if (!ParseLine(line, measures, values.size(), token, values.data()) ||
            (series.size_ > 0 && token <= series.blocks_.back().lastToken)) {
          throw BadLine(name, number, what);
        }
        series.AddLine(token, values.data(), offset, LineHash(line, series.size_));
      });
  if (read.lines == 0) throw TError::CannotRead(name, "The file is empty");
  series.end_ = read.end;
  series.unfinished_ = read.unfinished;
  return series;
}

TSeries TSeries::FromLines(std::vector<std::string> names, const std::vector<TSeriesLine>& lines) {
  TSeries series;
  // With so large a line budget no block is read back, so the offset and hash of 0 given below are
  // not looked at. The lines must come with rising tokens and one value per name.
  series.Start(std::move(names), {SIZE_MAX, TSeriesBudget{}.blockBytes});
  for (const TSeriesLine& line : lines) series.AddLine(line.token, line.values.data(), 0, 0);
  return series;
}

void TSeries::Start(std::vector<std::string> names, const TSeriesBudget& budget) {
  names_ = std::move(names);
  const std::size_t lineBytes = sizeof(std::uint64_t) + names_.size() * sizeof(double);
  // With three columns a line takes 8 + 3 * 8 = 32 bytes, so a budget of 1 MiB holds 32768 lines.
  maxLinesInMemory_ = budget.lineBytes / lineBytes;
  // Merged in pairs: an even number, at least two.
  maxBlocks_ = std::max<std::size_t>(2, budget.blockBytes / BlockBytes(names_.size())) & ~std::size_t{1};
}

void TSeries::Reserve(std::uint64_t lines) {
  const std::size_t width = names_.size();
  const std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(lines, maxLinesInMemory_));
  tokens_.reserve(held);
  values_.reserve(held * width);
  const std::size_t blocks = static_cast<std::size_t>(std::min<std::uint64_t>(lines / linesPerBlock_ + 1, maxBlocks_));
  blocks_.reserve(blocks);
  least_.reserve(blocks * width);
  most_.reserve(blocks * width);
}

void TSeries::MergeBlocks() {
  // Every block is full and their number even: pairs become one.
  const std::size_t width = names_.size();
  // Working upwards in place is possible because block b is written after blocks 2b and 2b + 1 are
  // read, and later pairs lie further on. The merged block keeps the first one's offset and first
  // token, and the hashes add up because each line's hash already carries its index.
  for (std::size_t b = 0; b < blocks_.size() / 2; ++b) {
    TBlock merged = blocks_[2 * b];
    const TBlock& next = blocks_[2 * b + 1];
    merged.lastToken = next.lastToken;
    merged.hash += next.hash;
    merged.lines += next.lines;
    blocks_[b] = merged;
    for (std::size_t k = 0; k < width; ++k) {
      double least = least_[2 * b * width + k], most = most_[2 * b * width + k];
      Widen(least, most, least_[(2 * b + 1) * width + k]);
      Widen(least, most, most_[(2 * b + 1) * width + k]);
      least_[b * width + k] = least;
      most_[b * width + k] = most;
    }
  }
  blocks_.resize(blocks_.size() / 2);
  least_.resize(blocks_.size() * width);
  most_.resize(blocks_.size() * width);
  linesPerBlock_ *= 2;
}

void TSeries::AddLine(std::uint64_t token, const double* values, std::uint64_t offset, std::uint64_t hash) {
  const std::size_t width = names_.size();
  if (size_ % linesPerBlock_ == 0) {
    if (blocks_.size() == maxBlocks_) MergeBlocks();
  }
  // Merging an even number of full blocks keeps size_ a multiple of the new length: 4 blocks of 2
  // lines become 2 blocks of 4, and the line with index 8 starts a third block.
  if (size_ % linesPerBlock_ == 0) {
    blocks_.push_back({token, token, offset, 0, 0});
    least_.resize(least_.size() + width, kNone);
    most_.resize(most_.size() + width, kNone);
  }
  TBlock& block = blocks_.back();
  block.lastToken = token;
  block.hash += hash;
  ++block.lines;
  double* least = Least(blocks_.size() - 1);
  double* most = Most(blocks_.size() - 1);
  for (std::size_t k = 0; k < width; ++k) Widen(least[k], most[k], values[k]);
  // Equal sizes mean that no line has been dropped. Once the arrays are emptied below, size_ moves
  // on and the test stays false for the rest of the file.
  if (tokens_.size() == size_) {
    if (tokens_.size() < maxLinesInMemory_) {
      tokens_.push_back(token);
      values_.insert(values_.end(), values, values + width);
    } else {
      // One more than the budget holds: from now on they are read back.
      tokens_.clear();
      // Clearing alone would keep the capacity, and the budget is about memory held.
      tokens_.shrink_to_fit();
      values_.clear();
      values_.shrink_to_fit();
    }
  }
  ++size_;
}

std::size_t TSeries::MemoryBytes() const {
  return blocks_.capacity() * sizeof(TBlock) + (least_.capacity() + most_.capacity()) * sizeof(double) +
         (tokens_.capacity() + cachedTokens_.capacity()) * sizeof(std::uint64_t) +
         (values_.capacity() + cachedValues_.capacity()) * sizeof(double);
}

// The index must be below size_. The result is a copy, so it outlives the cached block.
TSeriesLine TSeries::Line(std::size_t index) const {
  TBlockLines reader(*this);
  const std::size_t block = index / linesPerBlock_, at = index % linesPerBlock_, width = names_.size();
  const TBlockLines::TView view = reader.Of(block);
  return {view.tokens[at], std::vector<double>(view.values + at * width, view.values + (at + 1) * width)};
}

std::size_t TSeries::LowerBound(std::uint64_t token) const {
  TBlockLines reader(*this);
  return FirstLine(0, size_, [token](std::uint64_t t) { return t >= token; }, reader);
}

// The first line in [begin, end) whose token has `reached`, which holds for
// a token if it holds for every one before; `end` when none has. Blocks are
// halved by their last token, then the lines of the one block found.
template <class TReached>
std::size_t TSeries::FirstLine(std::size_t begin, std::size_t end, TReached reached, TBlockLines& reader) const {
  if (begin >= end) return end;
  const auto firstBlock = blocks_.begin() + static_cast<std::ptrdiff_t>(begin / linesPerBlock_);
  const auto lastBlock = blocks_.begin() + static_cast<std::ptrdiff_t>((end - 1) / linesPerBlock_ + 1);
  const auto found =
      std::partition_point(firstBlock, lastBlock, [&](const TBlock& block) { return !reached(block.lastToken); });
  if (found == lastBlock) return end;
  const std::size_t block = static_cast<std::size_t>(found - blocks_.begin());
  const std::size_t blockBegin = block * linesPerBlock_;
  // The block found may begin before the range or reach past it, so the search inside is cut to
  // both; if nothing in that part qualifies, the result is end.
  const std::size_t from = std::max(begin, blockBegin);
  const std::size_t to = std::min(end, std::min(blockBegin + linesPerBlock_, size_));
  const std::uint64_t* tokens = reader.Of(block).tokens;
  const std::uint64_t* hit = std::partition_point(tokens + (from - blockBegin), tokens + (to - blockBegin),
                                                  [&](std::uint64_t token) { return !reached(token); });
  return blockBegin + static_cast<std::size_t>(hit - tokens);
}

TMeasureColumns TSeries::Columns(std::size_t begin, std::size_t end, std::uint64_t offset, double from, double to,
                                 std::size_t columns) const {
  const TColumnMap map(from, to, columns);
  const std::size_t width = names_.size();
  TMeasureColumns out(width, std::vector<TColumnRange>(map.Count()));
  // The bounds as asked for are kept for the edges below; the map has widened its own copies in
  // the same way as the next line.
  const double viewFrom = from, viewTo = to;
  WidenRange(from, to);
  end = std::min(end, size_);
  TBlockLines reader(*this);
  const std::size_t first =
      FirstLine(begin, end, [&](std::uint64_t token) { return XOf(token, offset) >= from; }, reader);
  const std::size_t last = FirstLine(first, end, [&](std::uint64_t token) { return XOf(token, offset) > to; }, reader);
  auto add = [&](std::size_t column, std::size_t k, double least, double most) {
    if (least == least) out[k][column].Widen(least, most);
  };
  for (std::size_t i = first; i < last;) {
    const std::size_t block = i / linesPerBlock_;
    const std::size_t blockBegin = block * linesPerBlock_;
    const std::size_t blockEnd = std::min(blockBegin + linesPerBlock_, size_);
    const TBlock& summary = blocks_[block];
    // When the first and last token fall in one column, so do the lines between, as the column
    // never falls while the token rises. The summary then stands for the whole block and nothing
    // is read from the file, which keeps a wide view of a long file cheap.
    if (i == blockBegin && blockEnd <= last) {
      const std::size_t column = map.Of(XOf(summary.firstToken, offset));
      if (column == map.Of(XOf(summary.lastToken, offset))) {
        for (std::size_t k = 0; k < width; ++k) add(column, k, Least(block)[k], Most(block)[k]);
        i = blockEnd;
        continue;
      }
    }
    const TBlockLines::TView view = reader.Of(block);
    const std::size_t stop = std::min(blockEnd, last);
    for (; i < stop; ++i) {
      const std::size_t at = i - blockBegin;
      const std::size_t column = map.Of(XOf(view.tokens[at], offset));
      for (std::size_t k = 0; k < width; ++k) add(column, k, view.values[at * width + k], view.values[at * width + k]);
    }
  }
  // The lines that cross the view's edges run to them: where the line
  // between the last point before an edge and the first after it meets the
  // edge, its value goes into the edge's column. A view between two points
  // so shows the one line that crosses it.
  const auto edge = [&](std::size_t before, double x, std::size_t column) {
    const TSeriesLine a = Line(before), b = Line(before + 1);
    const double xa = XOf(a.token, offset), xb = XOf(b.token, offset);
    // Neighbouring tokens far from the offset can round to the same double, and the division below
    // would then be by zero.
    if (!(xb > xa)) return;
    // With points at 10 and 20 and an edge at 15 the share is 0.5, so values 2 and 4 give 3.
    const double share = std::clamp((x - xa) / (xb - xa), 0.0, 1.0);
    for (std::size_t k = 0; k < width; ++k) {
      // If either end is N/A the result is NaN, which add passes over.
      const double value = a.values[k] + (b.values[k] - a.values[k]) * share;
      add(column, k, value, value);
    }
  };
  if (map.Count() > 0) {
    // An edge is worked out only between two lines of [begin, end), so a curve is not joined to
    // the lines before or after it. When no line lies in the view, first equals last and both
    // calls use the same pair.
    if (first > begin && first < end) edge(first - 1, viewFrom, 0);
    if (last > begin && last < end) edge(last - 1, viewTo, map.Count() - 1);
  }
  return out;
}

}  // namespace lexaret
