#include "charts/Series.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "charts/ResultFiles.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy";
// Lexaret's own lines hold at most about 60 bytes; a longer one is no
// series line, and a file without line ends cannot make the reader hold it.
constexpr std::size_t kLongestLine = 4096;

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "tokens<TAB>types<TAB>hapax<TAB>entropy".
bool ParseSeriesLine(std::string_view line, TSeriesLine& out) {
  std::string_view fields[4];
  for (int f = 0; f < 3; ++f) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    fields[f] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  if (line.find('\t') != std::string_view::npos) return false;
  fields[3] = line;
  return ParseWhole(fields[0], out.token) && ParseWhole(fields[1], out.types) && ParseWhole(fields[2], out.hapax) &&
         ParseResultReal(fields[3], out.entropy);
}

// A line's bytes and its place in the file, mixed into 64 bits.
std::uint64_t LineHash(std::string_view line, std::uint64_t index) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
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

TSeriesBlock BlockOf(const TSeriesLine& line, std::uint64_t offset, std::uint64_t hash) {
  return {line.token, line.token, offset, line.types, line.types, line.hapax, line.hapax, line.entropy, line.entropy,
          hash};
}

void Widen(TSeriesBlock& block, const TSeriesLine& line, std::uint64_t hash) {
  block.hash += hash;
  block.lastToken = line.token;
  block.typesMin = std::min(block.typesMin, line.types);
  block.typesMax = std::max(block.typesMax, line.types);
  block.hapaxMin = std::min(block.hapaxMin, line.hapax);
  block.hapaxMax = std::max(block.hapaxMax, line.hapax);
  block.entropyMin = std::min(block.entropyMin, line.entropy);
  block.entropyMax = std::max(block.entropyMax, line.entropy);
}

void Merge(TSeriesBlock& into, const TSeriesBlock& next) {
  into.hash += next.hash;
  into.lastToken = next.lastToken;
  into.typesMin = std::min(into.typesMin, next.typesMin);
  into.typesMax = std::max(into.typesMax, next.typesMax);
  into.hapaxMin = std::min(into.hapaxMin, next.hapaxMin);
  into.hapaxMax = std::max(into.hapaxMax, next.hapaxMax);
  into.entropyMin = std::min(into.entropyMin, next.entropyMin);
  into.entropyMax = std::max(into.entropyMax, next.entropyMax);
}

bool SameSummary(const TSeriesBlock& a, const TSeriesBlock& b) {
  return a.firstToken == b.firstToken && a.lastToken == b.lastToken && a.typesMin == b.typesMin &&
         a.typesMax == b.typesMax && a.hapaxMin == b.hapaxMin && a.hapaxMax == b.hapaxMax &&
         a.entropyMin == b.entropyMin && a.entropyMax == b.entropyMax && a.hash == b.hash;
}

// A line's place on the x axis: its token less the offset, as a double.
double XOf(std::uint64_t token, std::uint64_t offset) {
  return token >= offset ? static_cast<double>(token - offset) : -static_cast<double>(offset - token);
}

}  // namespace

// The lines of one block: from memory, or read back from the file and
// checked against the block's summary, so that a file changed since it was
// read gives an error and never another series' values.
class TSeries::TBlockLines {
 public:
  explicit TBlockLines(const TSeries& series) : series_(series) {}

  const TSeriesLine* Of(std::size_t block) {
    const std::size_t first = block * series_.linesPerBlock_;
    if (series_.LinesInMemory()) return series_.lines_.data() + first;
    if (series_.cachedBlock_ == block) return series_.cached_.data();
    if (!file_) {
      file_.emplace(series_.name_, TInputKind::RegularFile);
      const TFileStamp stamp = file_->Stamp();
      if (!(stamp.identity == series_.identity_) || stamp.size < series_.end_) throw Changed();
    }
    const TSeriesBlock& summary = series_.blocks_[block];
    const std::uint64_t end =
        block + 1 < series_.blocks_.size() ? series_.blocks_[block + 1].offset : series_.end_;
    bytes_.resize(static_cast<std::size_t>(end - summary.offset));
    if (file_->ReadAt(summary.offset, bytes_.data(), bytes_.size()) != bytes_.size()) throw Changed();
    series_.cachedBlock_ = SIZE_MAX;
    std::vector<TSeriesLine>& lines = series_.cached_;
    lines.clear();
    std::string_view text(bytes_);
    TSeriesBlock seen{};
    while (!text.empty()) {
      const std::size_t lf = text.find('\n');
      if (lf == std::string_view::npos) throw Changed();
      std::string_view line = text.substr(0, lf);
      text.remove_prefix(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      TSeriesLine parsed;
      if (!ParseSeriesLine(line, parsed)) throw Changed();
      const std::uint64_t hash = LineHash(line, first + lines.size());
      if (lines.empty()) {
        seen = BlockOf(parsed, summary.offset, hash);
      } else {
        Widen(seen, parsed, hash);
      }
      lines.push_back(parsed);
    }
    const std::size_t count = std::min(series_.linesPerBlock_, series_.size_ - first);
    if (lines.size() != count || !SameSummary(seen, summary)) throw Changed();
    series_.cachedBlock_ = block;
    return lines.data();
  }

 private:
  TError Changed() const {
    return TError::CannotRead(series_.name_, "The file has changed since it was read for the charts; open it again");
  }

  const TSeries& series_;
  std::optional<TInputFile> file_;
  std::string bytes_;
};

TSeries TSeries::Read(std::u16string_view name, TReadBytes progress, TSeriesBudget budget) {
  budget.blocks = std::max<std::size_t>(2, budget.blocks & ~std::size_t{1});  // merged in pairs
  TSeries series;
  series.name_ = name;
  TInputFile file(name, TInputKind::RegularFile);
  series.identity_ = file.Stamp().identity;
  const TLinesRead read = ForEachLine(
      file, name, progress, kLongestLine, "a series file",
      [&](std::string_view line, std::uint64_t number, std::uint64_t offset) {
        if (number == 1) {
          if (line != kSeriesHeader) throw TError::CannotRead(name, "Line 1 is not the header of a series file");
          return;
        }
        TSeriesLine parsed;
        if (!ParseSeriesLine(line, parsed) || (series.size_ > 0 && parsed.token <= series.blocks_.back().lastToken)) {
          throw BadLine(name, number, "a series file");
        }
        series.AddLine(parsed, offset, LineHash(line, series.size_), budget);
      });
  if (read.lines == 0) throw TError::CannotRead(name, "The file is empty");
  series.end_ = read.end;
  series.unfinished_ = read.unfinished;
  return series;
}

TSeries TSeries::FromLines(std::vector<TSeriesLine> lines) {
  TSeries series;
  const TSeriesBudget budget{lines.size(), TSeriesBudget{}.blocks};
  for (const TSeriesLine& line : lines) series.AddLine(line, 0, 0, budget);
  return series;
}

void TSeries::AddLine(const TSeriesLine& line, std::uint64_t offset, std::uint64_t hash,
                      const TSeriesBudget& budget) {
  if (size_ % linesPerBlock_ == 0) {
    if (blocks_.size() == budget.blocks) {
      // Every block is full and their number even: pairs become one.
      for (std::size_t b = 0; b < blocks_.size() / 2; ++b) {
        blocks_[b] = blocks_[2 * b];
        Merge(blocks_[b], blocks_[2 * b + 1]);
      }
      blocks_.resize(blocks_.size() / 2);
      linesPerBlock_ *= 2;
    }
  }
  if (size_ % linesPerBlock_ == 0) {
    blocks_.push_back(BlockOf(line, offset, hash));
  } else {
    Widen(blocks_.back(), line, hash);
  }
  if (lines_.size() == size_) {
    if (lines_.size() < budget.linesInMemory) {
      lines_.push_back(line);
    } else {
      // One more than the budget holds: from now on they are read back.
      lines_.clear();
      lines_.shrink_to_fit();
    }
  }
  ++size_;
}

std::size_t TSeries::MemoryBytes() const {
  return blocks_.capacity() * sizeof(TSeriesBlock) + (lines_.capacity() + cached_.capacity()) * sizeof(TSeriesLine);
}

TSeriesLine TSeries::Line(std::size_t index) const {
  if (LinesInMemory()) return lines_[index];
  TBlockLines reader(*this);
  return reader.Of(index / linesPerBlock_)[index % linesPerBlock_];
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
  const auto found = std::partition_point(firstBlock, lastBlock,
                                          [&](const TSeriesBlock& block) { return !reached(block.lastToken); });
  if (found == lastBlock) return end;
  const std::size_t block = static_cast<std::size_t>(found - blocks_.begin());
  const std::size_t blockBegin = block * linesPerBlock_;
  const std::size_t from = std::max(begin, blockBegin);
  const std::size_t to = std::min(end, std::min(blockBegin + linesPerBlock_, size_));
  const TSeriesLine* lines = reader.Of(block);
  const TSeriesLine* hit = std::partition_point(lines + (from - blockBegin), lines + (to - blockBegin),
                                                [&](const TSeriesLine& line) { return !reached(line.token); });
  return blockBegin + static_cast<std::size_t>(hit - lines);
}

TMeasureColumns TSeries::Columns(std::size_t begin, std::size_t end, std::uint64_t offset, double from, double to,
                                 std::size_t columns) const {
  const TColumnMap map(from, to, columns);
  TMeasureColumns out;
  for (std::vector<TColumnRange>& ranges : out) ranges.assign(map.Count(), {});
  WidenRange(from, to);
  end = std::min(end, size_);
  TBlockLines reader(*this);
  const std::size_t first =
      FirstLine(begin, end, [&](std::uint64_t token) { return XOf(token, offset) >= from; }, reader);
  const std::size_t last = FirstLine(first, end, [&](std::uint64_t token) { return XOf(token, offset) > to; }, reader);
  for (std::size_t i = first; i < last;) {
    const std::size_t block = i / linesPerBlock_;
    const std::size_t blockBegin = block * linesPerBlock_;
    const std::size_t blockEnd = std::min(blockBegin + linesPerBlock_, size_);
    const TSeriesBlock& summary = blocks_[block];
    if (i == blockBegin && blockEnd <= last) {
      const std::size_t column = map.Of(XOf(summary.firstToken, offset));
      if (column == map.Of(XOf(summary.lastToken, offset))) {
        out[0][column].Widen(summary.typesMin, summary.typesMax);
        out[1][column].Widen(summary.hapaxMin, summary.hapaxMax);
        out[2][column].Widen(summary.entropyMin, summary.entropyMax);
        i = blockEnd;
        continue;
      }
    }
    const TSeriesLine* lines = reader.Of(block);
    const std::size_t stop = std::min(blockEnd, last);
    for (; i < stop; ++i) {
      const TSeriesLine& line = lines[i - blockBegin];
      const std::size_t column = map.Of(XOf(line.token, offset));
      out[0][column].Widen(line.types, line.types);
      out[1][column].Widen(line.hapax, line.hapax);
      out[2][column].Widen(line.entropy, line.entropy);
    }
  }
  return out;
}

}  // namespace lexaret
