#include "run/EntryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {

TEntryStream::TEntryStream(std::size_t pieceBytes) : pieceBytes_(pieceBytes) {}
TEntryStream::~TEntryStream() = default;

void TEntryStream::AddNames(std::vector<std::u16string> names) {
  count_ += names.size();
  parts_.push_back({std::move(names), {}});
}

void TEntryStream::AddListFile(std::u16string name) {
  count_ += CountListLines(name);
  parts_.push_back({{}, std::move(name)});
}

bool TEntryStream::ReadLines() {
  if (listEnded_) return false;
  piece_.Clear();
  const bool more = reader_->ReadPiece(piece_);
  std::u16string text = carry_;
  text.append(piece_.View());
  carry_.clear();
  // Lines end before the last break that is surely whole: a CR at the very
  // end may be the first half of a CR LF in the next piece.
  std::size_t cut = 0;
  if (more) {
    for (std::size_t k = text.size(); k > 0; --k) {
      const char16_t c = text[k - 1];
      if (c == u'\n' || (c == u'\r' && k < text.size())) {
        cut = k;
        break;
      }
    }
  } else {
    cut = text.size();
  }
  carry_.assign(text, cut, std::u16string::npos);
  listEnded_ = !ForEachLine(std::u16string_view(text).substr(0, cut),
                            [this](std::u16string_view line) { ready_.emplace_back(line); });
  return more || !ready_.empty();
}

bool TEntryStream::Next(std::size_t most, std::vector<std::u16string>& names) {
  std::size_t given = 0;
  while (given < most && !parts_.empty()) {
    TPart& part = parts_.front();
    if (part.listFile.empty()) {
      const std::size_t n = std::min(most - given, part.names.size() - at_);
      for (std::size_t k = 0; k < n; ++k) names.push_back(std::move(part.names[at_ + k]));
      at_ += n;
      given += n;
      if (at_ == part.names.size()) {
        parts_.pop_front();
        at_ = 0;
      }
      continue;
    }
    if (!reader_) {
      reader_ = std::make_unique<TUtf8FileReader>(part.listFile, TReadProgress{}, stop_, pieceBytes_);
      reader_->Check();
      listEnded_ = false;
      carry_.clear();
    }
    while (given < most && !ready_.empty()) {
      names.push_back(std::move(ready_.front()));
      ready_.pop_front();
      ++given;
    }
    if (given < most && !ReadLines() && ready_.empty()) {
      reader_.reset();
      parts_.pop_front();
    }
  }
  return given > 0;
}

std::size_t CountListLines(std::u16string_view name) {
  TInputFile file(name, TInputKind::RegularFile);
  std::vector<char> buffer(std::size_t{1} << 20);
  std::size_t lines = 0;
  bool open = false;     // a line has begun and not ended
  bool afterCr = false;  // the last byte was a CR: a LF now is its pair
  bool first = true;
  for (;;) {
    std::size_t got = file.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    const char* p = buffer.data();
    if (first) {
      first = false;
      // The mark, when the first read holds it whole (any read of a
      // regular file but the last fills the buffer).
      if (got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;
        got -= 3;
      }
    }
    for (std::size_t k = 0; k < got; ++k) {
      const char c = p[k];
      if (c == '\0') return lines + (open ? 1 : 0);
      if (c == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (c == '\r' || c == '\n') {
        ++lines;
        open = false;
      } else {
        open = true;
      }
    }
  }
  return lines + (open ? 1 : 0);
}

}  // namespace lexaret
