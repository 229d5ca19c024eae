// A corpus file: many texts in one file (or on standard input), read a few
// at a time, never whole. Each line is a text ("lines": named by the file
// and the line's number), a name, a TAB and a text ("tsv"), or a JSON object
// whose fields give the text and, if asked for, the name ("jsonl"). Lines
// end at LF (a CR before it dropped); a byte-order mark at the start is
// passed over; an empty last line is no text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace lexaret {

enum class TCorpusFormat { kLines, kTsv, kJsonLines };

// Which fields of a JSON line hold the text and the name (empty: the file
// and the line's number name it).
struct TJsonFields {
  std::string text = "text";
  std::string name;
};

class TCorpusFile {
 public:
  // `name` "-" is standard input. Throws TError::CannotOpen.
  TCorpusFile(std::u16string name, TCorpusFormat format, TJsonFields fields = {});
  TCorpusFile(const TCorpusFile&) = delete;
  TCorpusFile& operator=(const TCorpusFile&) = delete;

  // Up to `most` more texts, appended to `names` and `texts`; false when
  // none is left. Throws TError: a line that is not UTF-8 (its line named),
  // a tsv line without a TAB or with a name that holds no character, a JSON
  // line that is no object or lacks the text's field (or its name's), a
  // read that fails.
  bool Next(std::size_t most, std::vector<std::u16string>& names, std::vector<std::u16string>& texts);
  // The file's name as shown ("standard input" for "-").
  const std::u16string& Shown() const { return shown_; }

 private:
  bool NextLine(std::string& line);
  [[noreturn]] void Refuse(const std::string& reason) const;

  std::u16string shown_;
  TCorpusFormat format_;
  TJsonFields fields_;
  std::unique_ptr<TInputFile> file_;  // none: standard input
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  std::uint64_t line_ = 0;
};

}  // namespace lexaret
