#include "run/OutputProjection.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "run/FolderTexts.h"
#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {
namespace {

// Running text of the languages the formats read: a word and its space or
// mark in about six bytes of UTF-8.
constexpr std::uint64_t kBytesPerToken = 6;
// A series line: the token, the types, the hapax legomena, the entropy to
// 15 digits, three tabs and CR LF; a measure's value to 15 digits and its tab.
constexpr std::uint64_t kSeriesLineBeyondToken = 4 + 4 + 17 + 3 + 2, kMeasureValue = 18;

std::uint64_t Digits(std::uint64_t n) {
  std::uint64_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

namespace {

TOutputProjection ProjectFrom(const TRunSettings& settings, std::uint64_t bytes, std::optional<std::uint64_t> freeBytes) {
  TOutputProjection p;
  p.freeBytes = freeBytes;
  p.tokens = bytes / kBytesPerToken;
  if (settings.OutputEvery != 0 && p.tokens >= settings.LagLength) {
    // Both passes' windows, and those across their join.
    const std::uint64_t lines = 2 * p.tokens / settings.OutputEvery;
    const std::uint64_t token = Digits(2 * p.tokens) + 1;
    p.seriesBytes = lines * (token + kSeriesLineBeyondToken);
    const std::size_t measures = MeasuresOf(settings.Measures).size();
    if (measures > 0) p.measuresBytes = lines * (token + 2 + kMeasureValue * measures);
  }
  return p;
}

}  // namespace

TOutputProjection ProjectOutput(const TRunSettings& settings) {
  const std::optional<std::uint64_t> freeBytes = FreeBytes(FolderOf(settings.OutputStem));
  if (settings.OutputEvery == 0) return ProjectFrom(settings, 0, freeBytes);  // no line grows: no file need be looked at
  // One look at each entry: a file's size, or a folder's texts'.
  std::uint64_t bytes = 0;
  for (const std::u16string& name : settings.FileList) {
    TEntry entry;
    try {
      entry = ExamineEntry(name);
    } catch (const TError&) {
      continue;  // the run will say why
    }
    if (entry.kind == TEntryKind::kRegularFile) {
      bytes += entry.size;
    } else if (entry.kind == TEntryKind::kFolder) {
      std::vector<std::string> warnings;  // said by the run itself
      for (const std::u16string& text : ExpandFolders({name}, warnings)) {
        if (const std::optional<std::uint64_t> size = FileSizeOf(text)) bytes += *size;
      }
    }
  }
  return ProjectFrom(settings, bytes, freeBytes);
}

TOutputProjection ProjectOutputOfBytes(const TRunSettings& settings, std::uint64_t textBytes) {
  return ProjectFrom(settings, textBytes, FreeBytes(FolderOf(settings.OutputStem)));
}

std::string AboutBytes(std::uint64_t bytes) {
  auto rounded = [](std::uint64_t b, std::uint64_t unit) {
    const std::uint64_t tenths = (b * 10 + unit / 2) / unit;
    return tenths >= 100 || tenths % 10 == 0 ? std::to_string((tenths + (tenths >= 100 ? 5 : 0)) / 10)
                                             : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  };
  if (bytes >= 1000000000) return "about " + rounded(bytes, 1000000000) + " GB";
  if (bytes >= 1000000) return "about " + rounded(bytes, 1000000) + " MB";
  return "about " + rounded(std::max<std::uint64_t>(bytes, 1000), 1000) + " kB";
}

std::string HugeOutputWarning(const TOutputProjection& p, std::uint64_t limit) {
  const std::uint64_t total = p.Total();
  const bool tooMuchRoom = p.freeBytes && total > *p.freeBytes;  // too much for the room there is
  if (total <= limit && !tooMuchRoom) return {};
  std::string text = "The series" + std::string(p.measuresBytes > 0 ? " and measures files" : " file") + " will take " +
                     AboutBytes(total) + " (a line for each window written, of " + AboutBytes(p.tokens * kBytesPerToken).substr(6) +
                     " of text, read twice)";
  if (tooMuchRoom) text += ", more than the " + AboutBytes(*p.freeBytes).substr(6) + " free in the results' folder";
  return text + ". A larger output every, fewer measures or fewer texts make them smaller.";
}

}  // namespace lexaret
