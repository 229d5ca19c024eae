/*
 * Cuts a file or standard input into lines and turns each into a name and a text in UTF-16.
 * NextLine reads pieces into one buffer and hands out a line at a time; Next splits or parses that
 * line by the format. The line count, from 1, is shared by both: it names texts that have no name
 * of their own and places the errors.
 */
#include "run/CorpusFile.h"

#include <cstring>

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

#include <nlohmann/json.hpp>

namespace lexaret {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

// The digits are ASCII, so each char widens to one unit: "a.txt" and 12 give "a.txt:12".
std::u16string LineName(const std::u16string& shown, std::uint64_t line) {
  std::string number = std::to_string(line);
  return shown + u":" + std::u16string(number.begin(), number.end());
}

}  // namespace

TCorpusFile::TCorpusFile(std::u16string name, TCorpusFormat format, TJsonFields fields)
    : format_(format), fields_(std::move(fields)) {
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
      // Nothing after the last LF means no further line: "a\n" is one line, "a\n\n" two, the
      // second empty.
      if (at_ >= buffer_.size()) return false;
      line.assign(buffer_, at_, std::string::npos);  // a last line without its LF
      at_ = buffer_.size();
      break;
    }
    // Only the unfinished line is kept before the next piece: "ab\ncd" with "ab" taken leaves
    // "cd", and a piece "e\n" makes it "cde". A line longer than a piece makes the buffer grow
    // until its LF is found.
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
    // Only a read of no bytes is the end; a short one, as a pipe may give, just leads to another
    // search.
    ended_ = got == 0;
  }
  ++line_;
  if (line_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void TCorpusFile::Refuse(const std::string& reason) const {
  throw file_ ? TError::CannotRead(shown_, reason) : TError::CannotReadStandardInput(reason);
}

// A last batch smaller than `most` still returns true; the call after it returns false.
bool TCorpusFile::Next(std::size_t most, std::vector<std::u16string>& names, std::vector<std::u16string>& texts) {
  std::string line;
  std::size_t taken = 0;
  while (taken < most && NextLine(line)) {
    if (format_ == TCorpusFormat::kJsonLines) {
      // The fields' strings, as the JSON has them (its own UTF-8 checked),
      // then as the text's units.
      const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
      const std::string at = "Line " + std::to_string(line_);
      if (!object.is_object()) Refuse(at + " is no JSON object in UTF-8");
      const auto field = object.find(fields_.text);
      if (field == object.end() || !field->is_string()) Refuse(at + " has no string field \"" + fields_.text + "\" for its text");
      std::u16string name;
      if (fields_.name.empty()) {
        name = LineName(shown_, line_);
      } else {
        const auto named = object.find(fields_.name);
        if (named == object.end() || !(named->is_string() || named->is_number_integer())) {
          Refuse(at + " has no field \"" + fields_.name + "\" for its name");
        }
        // A whole number serves as a name through its JSON digits: 17 becomes "17". Other numbers
        // were refused above.
        name = DecodeUtf8(named->is_string() ? named->get<std::string>() : named->dump());
        if (name.empty()) Refuse(at + ": its name is empty");
      }
      names.push_back(std::move(name));
      texts.push_back(DecodeUtf8(field->get_ref<const std::string&>()));
      ++taken;
      continue;
    }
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
      // Only the first TAB divides the line: "a\tb\tc" is named "a" and its text is "b\tc". A text
      // may be empty, a name not.
      const std::size_t tab = text.find(u'\t');
      if (tab == std::u16string::npos || tab == 0) {
        Refuse("Line " + std::to_string(line_) + " is no name, TAB and text" +
               (tab == 0 ? ": its name is empty" : ": it holds no TAB"));
      }
      names.push_back(text.substr(0, tab));
      texts.push_back(text.substr(tab + 1));
    }
    ++taken;
  }
  return taken > 0;
}

}  // namespace lexaret
