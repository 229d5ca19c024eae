// The entries of a corpus run, handed out a few thousand at a time: names
// known at the start (given one by one, a folder's texts, a list read from
// a pipe), and list files of names, one a line, read a piece at a time
// when the run reaches them, so that a list of 10^8 names costs no more
// memory than one of ten. A list file's lines are those of SplitFileList
// (run/ProcessingRun.h): a line ends at CR LF, CR or LF, U+0000 ends the
// list; it is checked to be UTF-8 whole before any of its names is given.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Stop.h"
#include "platform/TextBuffer.h"

namespace lexaret {

class TUtf8FileReader;

class TEntryStream {
 public:
  // List files are read `pieceBytes` at a time.
  explicit TEntryStream(std::size_t pieceBytes = std::size_t{1} << 20);
  ~TEntryStream();
  TEntryStream(const TEntryStream&) = delete;
  TEntryStream& operator=(const TEntryStream&) = delete;

  // Names known now, after those added before.
  void AddNames(std::vector<std::u16string> names);
  // The names a regular file lists, after those added before; the file is
  // opened and its names counted now (TError::CannotOpen, CannotRead), and
  // read when the run reaches it.
  void AddListFile(std::u16string name);
  // The entries in all, as counted when they were added.
  std::size_t Count() const { return count_; }
  // Up to `most` more entries appended to `names`; false when none is left.
  // Throws TError: a list file that is not UTF-8, or that changed.
  bool Next(std::size_t most, std::vector<std::u16string>& names);
  // A list file is read with `stop` looked at every piece.
  void SetStop(const TStopFlag* stop) { stop_ = stop; }

 private:
  struct TPart {
    std::vector<std::u16string> names;
    std::u16string listFile;  // empty: `names` it is
  };
  // The next piece of the current list file's lines into ready_; false at
  // its end.
  bool ReadLines();

  std::deque<TPart> parts_;
  std::size_t count_ = 0;
  std::size_t at_ = 0;  // in the first part's names
  std::unique_ptr<TUtf8FileReader> reader_;  // the first part's list file, once reached
  TTextBuffer piece_;
  std::u16string carry_;  // the start of a line the last piece did not end
  bool listEnded_ = false;  // U+0000 seen
  std::deque<std::u16string> ready_;
  const TStopFlag* stop_ = nullptr;
  std::size_t pieceBytes_;
};

// The lines SplitFileList would cut `name` into, counted from its bytes
// (a byte-order mark passed over), without decoding it.
std::size_t CountListLines(std::u16string_view name);

}  // namespace lexaret
