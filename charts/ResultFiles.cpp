#include "charts/ResultFiles.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace lexaret {
namespace {

constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy";
constexpr std::string_view kMark = "\xEF\xBB\xBF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

struct TLinesRead {
  std::uint64_t lines = 0;  // whole lines, each ended by an LF
  bool unfinished = false;  // bytes after the last LF, left out
};

// Calls onLine(line, number) for every whole line of the file (an LF ends
// one, a CR before it is dropped, so is the mark at the start), reading it
// a piece at a time. What follows the last LF is no line: a file still
// being written, or one cut short, ends there.
template <class TOnLine>
TLinesRead ForEachLine(std::u16string_view name, TReadBytes progress, TOnLine&& onLine) {
  TInputFile file(name, TInputKind::RegularFile);
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  std::string carried;
  std::uint64_t number = 0, read = 0;
  auto deliver = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 0 && line.substr(0, kMark.size()) == kMark) line.remove_prefix(kMark.size());
    onLine(line, ++number);
  };
  for (;;) {
    const std::size_t got = file.Read(piece.get(), kPiece);
    if (got == 0) break;
    read += got;
    const std::string_view text(piece.get(), got);
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
      if (carried.empty()) {
        deliver(text.substr(start, lf - start));
      } else {
        carried.append(text.substr(start, lf - start));
        deliver(carried);
        carried.clear();
      }
      start = lf + 1;
    }
    carried.append(text.substr(start));
    if (progress && !progress(read)) throw TError::Stopped();
  }
  return TLinesRead{number, !carried.empty()};
}

// Splits at TABs.
void Fields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return;
    start = tab + 1;
  }
}

TError BadLine(std::u16string_view name, std::uint64_t number, const char* what) {
  return TError::CannotRead(name, "Line " + std::to_string(number) + " is not a line of " + what);
}

}  // namespace

bool ParseResultReal(std::string_view text, double& value) {
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') plain += text[i++];
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++];
  if (i == digits) return false;
  if (i < text.size() && text[i] != 'E') {
    // The separator: whatever stands between the digits, up to four bytes.
    const std::size_t separator = i;
    while (i < text.size() && !IsDigit(text[i]) && text[i] != 'E' && i - separator < 4) ++i;
    if (i == text.size() || !IsDigit(text[i])) return false;
    plain += '.';
    while (i < text.size() && IsDigit(text[i])) plain += text[i++];
  }
  if (i < text.size() && text[i] == 'E') {
    plain += text[i++];
    if (i < text.size() && text[i] == '-') plain += text[i++];
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    if (i == exponent) return false;
  }
  if (i != text.size()) return false;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return error == std::errc() && end == plain.data() + plain.size();
}

template <class T>
void TBlockSummary<T>::Build(const std::vector<T>& values) {
  min.clear();
  max.clear();
  for (std::size_t start = 0; start < values.size(); start += kBlock) {
    const auto first = values.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), start + kBlock));
    const auto [low, high] = std::minmax_element(first, last);
    min.push_back(*low);
    max.push_back(*high);
  }
}
template struct TBlockSummary<std::uint32_t>;
template struct TBlockSummary<double>;

void TSeriesData::Summarize() {
  typesBlocks.Build(types);
  hapaxBlocks.Build(hapax);
  entropyBlocks.Build(entropy);
}

TSeriesData ReadSeriesFile(std::u16string_view name, TReadBytes progress) {
  TSeriesData data;
  std::vector<std::string_view> fields;
  const TLinesRead read = ForEachLine(name, progress, [&](std::string_view line, std::uint64_t number) {
    if (number == 1) {
      if (line != kSeriesHeader) throw TError::CannotRead(name, "Line 1 is not the header of a series file");
      return;
    }
    Fields(line, fields);
    std::uint64_t tokens = 0;
    std::uint32_t types = 0, hapax = 0;
    double entropy = 0;
    if (fields.size() != 4 || !ParseWhole(fields[0], tokens) || !ParseWhole(fields[1], types) ||
        !ParseWhole(fields[2], hapax) || !ParseResultReal(fields[3], entropy) ||
        (!data.tokens.empty() && tokens <= data.tokens.back())) {
      throw BadLine(name, number, "a series file");
    }
    data.tokens.push_back(tokens);
    data.types.push_back(types);
    data.hapax.push_back(hapax);
    data.entropy.push_back(entropy);
  });
  if (read.lines == 0) throw TError::CannotRead(name, "The file is empty");
  data.unfinishedLineLeftOut = read.unfinished;
  data.Summarize();
  return data;
}

std::vector<TDistribution> ReadDistributionFile(std::u16string_view name) {
  std::vector<TDistribution> distributions;
  std::vector<std::string_view> fields;
  const TLinesRead read = ForEachLine(name, {}, [&](std::string_view line, std::uint64_t number) {
    const std::uint64_t place = (number - 1) % 3;
    if (place == 0) {
      if (line.size() < 13 || line.substr(line.size() - 13) != " Distribution") {
        throw BadLine(name, number, "a distribution file");
      }
      distributions.push_back({std::string(line), {}, {}});
      return;
    }
    Fields(line, fields);
    if (!fields.empty() && fields.back().empty()) fields.pop_back();  // the TAB after the last
    TDistribution& distribution = distributions.back();
    for (std::string_view field : fields) {
      bool ok;
      if (place == 1) {
        double value;
        ok = ParseResultReal(field, value);
        distribution.values.push_back(value);
      } else {
        std::uint64_t count;
        ok = ParseWhole(field, count);
        distribution.counts.push_back(count);
      }
      if (!ok) throw BadLine(name, number, "a distribution file");
    }
    if (place == 2 && distribution.counts.size() != distribution.values.size()) {
      throw BadLine(name, number, "a distribution file");
    }
  });
  // Nine whole lines: a heading, values and counts for each.
  if (read.lines != 9 || read.unfinished || distributions.size() != 3) {
    throw TError::CannotRead(name, "It does not hold the three distributions");
  }
  return distributions;
}

std::vector<std::vector<std::string>> ReadAveragesFile(std::u16string_view name) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string_view> fields;
  const TLinesRead read = ForEachLine(name, {}, [&](std::string_view line, std::uint64_t number) {
    Fields(line, fields);
    if (fields.size() != 5) throw BadLine(name, number, "an averages file");
    rows.emplace_back(fields.begin(), fields.end());
  });
  if (read.unfinished) throw BadLine(name, read.lines + 1, "an averages file");
  if (rows.empty()) throw TError::CannotRead(name, "The file is empty");
  return rows;
}

}  // namespace lexaret
