#include "run/CorpusFile.h"

#include <cstring>

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

std::u16string LineName(const std::u16string& shown, std::uint64_t line) {
  std::string number = std::to_string(line);
  return shown + u":" + std::u16string(number.begin(), number.end());
}

}  // namespace

TCorpusFile::TCorpusFile(std::u16string name, TCorpusFormat format) : format_(format) {
  if (name == u"-") {
    shown_ = u"standard input";
  } else {
    // A pipe or a FIFO is read once, as a list may be.
    file_ = std::make_unique<TInputFile>(name, TInputKind::AnyFile);
    shown_ = std::move(name);
  }
}

bool TCorpusFile::NextLine(std::string& line) {
  for (;;) {
    const std::size_t end = buffer_.find('\n', at_);
    if (end != std::string::npos) {
      line.assign(buffer_, at_, end - at_);
      at_ = end + 1;
      break;
    }
    if (ended_) {
      if (at_ >= buffer_.size()) return false;
      line.assign(buffer_, at_, std::string::npos);  // a last line without its LF
      at_ = buffer_.size();
      break;
    }
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t before = buffer_.size();
    buffer_.resize(before + kPiece);
    std::size_t got;
    try {
      got = file_ ? file_->Read(buffer_.data() + before, kPiece) : ReadStandardInput(buffer_.data() + before, kPiece);
    } catch (const TError& error) {
      throw file_ ? error.WhileReading(shown_) : error;
    }
    buffer_.resize(before + got);
    ended_ = got == 0;
  }
  ++line_;
  if (line_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TCorpusFile::Next(std::size_t most, std::vector<std::u16string>& names, std::vector<std::u16string>& texts) {
  std::string line;
  std::size_t taken = 0;
  while (taken < most && NextLine(line)) {
    std::u16string text;
    try {
      text = DecodeUtf8(line);
    } catch (const TError& error) {
      const std::string where = "The line is line " + std::to_string(line_) + (file_ ? " of the file." : " of standard input.");
      throw (file_ ? error.WhileReading(shown_) : error).WithDetail(where);
    }
    if (format_ == TCorpusFormat::kLines) {
      names.push_back(LineName(shown_, line_));
      texts.push_back(std::move(text));
    } else {
      const std::size_t tab = text.find(u'\t');
      if (tab == std::u16string::npos || tab == 0) {
        const std::string reason = "Line " + std::to_string(line_) + " is no name, TAB and text" +
                                   (tab == 0 ? ": its name is empty" : ": it holds no TAB");
        throw file_ ? TError::CannotRead(shown_, reason) : TError::CannotReadStandardInput(reason);
      }
      names.push_back(text.substr(0, tab));
      texts.push_back(text.substr(tab + 1));
    }
    ++taken;
  }
  return taken > 0;
}

}  // namespace lexaret
