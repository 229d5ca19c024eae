/*
 * Reads tab-separated result files back line by line and turns them into distributions, rows of
 * strings or settings. The public readers pass a callback to ForEachLine, directly or through
 * ReadTable; it splits a line into views and copies or parses what it needs before returning.
 * Content that does not fit is thrown as an error with the file's name, so a caller gets a
 * complete result or none. Checks that need the whole file, such as its line count, come after the
 * pass.
 */
#include "charts/ResultFiles.h"

#include "charts/FigureSettings.h"

#include <algorithm>
#include <charconv>

#include "charts/LineReader.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace lexaret {
namespace {

// A distribution line lists a class per window length at most; no file of
// Lexaret's comes near this.
constexpr std::size_t kLongestLine = std::size_t{1} << 30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at TABs.
void Fields(std::string_view line, std::vector<std::string_view>& fields) {
  // The caller reuses one vector for all its lines, so the last line's views must go first.
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // An empty line gives one empty field, and "a TAB" gives "a" and an empty one.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return;
    start = tab + 1;
  }
}

}  // namespace

// Checks the whole shape by hand first, because from_chars knows no decimal separator but the
// point; any other is replaced by one before parsing.
bool ParseResultReal(std::string_view text, double& value) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digits) return false;
  std::size_t separator = i, separatorEnd = i;
  if (i < text.size() && text[i] != 'E') {
    // The separator: whatever stands between the digits, up to four bytes,
    // but no letter or sign ("1e308" is no number Lexaret writes, not 1.308).
    const auto inSeparator = [](char c) {
      // Bytes above 0x7F pass all these tests, so a separator of several UTF-8 bytes is taken
      // whole.
      return !IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && c != '+' && c != '-';
    };
    while (i < text.size() && inSeparator(text[i]) && i - separator < 4) ++i;
    // Digits must follow the separator: "1." fails here, and so does "1e308", where the separator
    // is empty and 'e' is no digit.
    if (i == text.size() || !IsDigit(text[i])) return false;
    separatorEnd = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent) return false;
  }
  if (i != text.size()) return false;
  auto parse = [&value](std::string_view plain) {
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value out of double's range, such as "1E999", sets an error and is refused too.
    return error == std::errc() && end == plain.data() + plain.size();
  };
  if (separatorEnd == separator || (separatorEnd == separator + 1 && text[separator] == '.')) return parse(text);
  std::string plain(text.substr(0, separator));
  plain += '.';
  // "1,5E-3" has its separator at 1 and its end at 2, giving "1" + "." + "5E-3".
  plain += text.substr(separatorEnd);
  return parse(plain);
}

std::vector<TDistribution> ReadDistributionFile(std::u16string_view name) {
  std::vector<TDistribution> distributions;
  std::vector<std::string_view> fields;
  TInputFile file(name, TInputKind::RegularFile);
  const TLinesRead read = ForEachLine(file, name, {}, kLongestLine, "a distribution file",
                                      [&](std::string_view line, std::uint64_t number, std::uint64_t) {
    const std::uint64_t place = (number - 1) % 3;
    if (place == 0) {
      // The suffix has 13 characters; the length is tested first because the subtraction would
      // wrap on a shorter line.
      if (line.size() < 13 || line.substr(line.size() - 13) != " Distribution") {
        throw BadLine(name, number, "a distribution file");
      }
      distributions.push_back({std::string(line), {}, {}});
      return;
    }
    Fields(line, fields);
    if (!fields.empty() && fields.back().empty()) fields.pop_back();  // the TAB after the last
    // There is one to take: the first line either added a distribution or threw.
    TDistribution& distribution = distributions.back();
    for (std::string_view field : fields) {
      bool ok;
      if (place == 1) {
        double value = 0;
        ok = ParseResultReal(field, value);
        distribution.values.push_back(value);
      } else {
        std::uint64_t count = 0;
        ok = ParseResultWhole(field, count);
        distribution.counts.push_back(count);
      }
      if (!ok) throw BadLine(name, number, "a distribution file");
    }
    // Values and counts pair up by index, so their numbers must agree.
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

namespace {

std::vector<std::vector<std::string>> ReadTable(std::u16string_view name, std::size_t fieldCount, const char* what) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string_view> fields;
  TInputFile file(name, TInputKind::RegularFile);
  const TLinesRead read = ForEachLine(file, name, {}, kLongestLine, what,
                                      [&](std::string_view line, std::uint64_t number, std::uint64_t) {
    Fields(line, fields);
    // With 0 the header sets the width, but at least 3, so a header of two fields is refused just
    // below.
    if (number == 1 && fieldCount == 0) fieldCount = std::max<std::size_t>(fields.size(), 3);
    if (fields.size() != fieldCount) throw BadLine(name, number, what);
    // Copies the fields into strings, since the views refer to the line passed to this call.
    rows.emplace_back(fields.begin(), fields.end());
  });
  // The unfinished line comes after the whole ones counted, hence the 1 added.
  if (read.unfinished) throw BadLine(name, read.lines + 1, what);
  if (rows.empty()) throw TError::CannotRead(name, "The file is empty");
  return rows;
}

}  // namespace

std::vector<std::vector<std::string>> ReadAveragesFile(std::u16string_view name, std::size_t fieldCount) {
  return ReadTable(name, fieldCount, "an averages file");
}

TRecordedSettings ReadSettingsFile(std::u16string_view name) {
  const std::vector<std::vector<std::string>> rows = ReadTable(name, 2, "a settings file");
  // Row 0 and its first field exist, as ReadTable refuses an empty file and rows without two
  // fields.
  if (rows.front()[0] != "Lexaret Run Setting") throw BadLine(name, 1, "a settings file");
  TRecordedSettings settings;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::string& key = rows[r][0];
    const std::string& value = rows[r][1];
    // Rows this version does not know are another version's: passed over.
    if (key == "Lag" || key == "Output every") {
      // The conditional picks the member itself, so the parser writes straight into it. Row r is
      // line r + 1; a key given twice keeps its last value.
      if (!ParseResultWhole(value, key == "Lag" ? settings.lag : settings.every)) {
        throw BadLine(name, r + 1, "a settings file");
      }
    } else if (key == "Format") {
      settings.format = value;
    } else if (key == "Case sensitive") {
      if (value != "yes" && value != "no") throw BadLine(name, r + 1, "a settings file");
      settings.caseSensitive = value;
    } else if (key == "Measures") {
      settings.measures = value;
    }
  }
  return settings;
}

// ReadTable proves that each line has two fields; they are then joined again with a TAB, because
// ReadFigureSettings takes lines. The header row goes along with the rest.
TFigureSettings ReadFigureSettingsFile(std::u16string_view name) {
  const std::vector<std::vector<std::string>> rows = ReadTable(name, 2, "a figure settings file");
  std::vector<std::string> lines;
  for (const std::vector<std::string>& row : rows) lines.push_back(row[0] + '\t' + row[1]);
  TFigureSettings settings;
  std::string error;
  if (!ReadFigureSettings(lines, settings, error)) throw TError::CannotRead(name, "Its " + error + ".");
  return settings;
}

}  // namespace lexaret
