// The result files' lines, read a piece at a time: the readers of the
// series, the distributions and the averages share it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/FunctionRef.h"

namespace lexaret {

// Told the bytes read so far, after every piece; false stops the reading,
// which then throws TError::Stopped().
using TReadBytes = TFunctionRef<bool(std::uint64_t bytes)>;

struct TLinesRead {
  std::uint64_t lines = 0;  // whole lines, each ended by an LF
  std::uint64_t end = 0;    // the byte after the last LF
  bool unfinished = false;  // bytes after the last LF, left out
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline TError BadLine(std::u16string_view name, std::uint64_t number, const char* what) {
  return TError::CannotRead(name, "Line " + std::to_string(number) + " is not a line of " + what);
}

// Calls onLine(line, number, offset) for every whole line of `file` (an LF
// ends one, a CR before it is dropped, so is the mark at the start; offset
// is the byte where the line starts). What follows the last LF is no line:
// a file still being written, or one cut short, ends there. A line longer
// than `longest` bytes is no line of `what`.
template <class TOnLine>
TLinesRead ForEachLine(TInputFile& file, std::u16string_view name, TReadBytes progress, std::size_t longest,
                       const char* what, TOnLine&& onLine) {
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  std::string carried;
  std::uint64_t number = 0, read = 0, lineStart = 0;
  auto deliver = [&](std::string_view line, std::uint64_t next) {
    if (line.size() > longest) throw BadLine(name, number + 1, what);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 0 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
    onLine(line, ++number, lineStart);
    lineStart = next;
  };
  for (;;) {
    const std::size_t got = file.Read(piece.get(), kPiece);
    if (got == 0) break;
    const std::string_view text(piece.get(), got);
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
      if (carried.empty()) {
        deliver(text.substr(start, lf - start), read + lf + 1);
      } else {
        carried.append(text.substr(start, lf - start));
        deliver(carried, read + lf + 1);
        carried.clear();
      }
      start = lf + 1;
    }
    if (got - start > longest || carried.size() > longest - (got - start)) throw BadLine(name, number + 1, what);
    carried.append(text.substr(start));
    read += got;
    if (progress && !progress(read)) throw TError::Stopped();
  }
  return TLinesRead{number, lineStart, !carried.empty()};
}

}  // namespace lexaret
