// Reading UTF-8 text files into UTF-16: whole, or piece by piece after the
// whole file has been checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/FunctionRef.h"
#include "platform/TextBuffer.h"
#include "platform/Utf8.h"

namespace lexaret {

// Called after each piece of a file is read, with the number of its bytes.
using TReadProgress = TFunctionRef<void(std::uint64_t bytes)>;

// Replaces the contents of `text` by the decoded text of the file `name`
// (byte-order mark dropped). Throws TError::CannotOpen when the file cannot be
// opened or read (or is no regular file, for TInputKind::RegularFile) and
// TError::NoMapping, naming the file in its context, when it is not
// well-formed UTF-8; the whole file is decoded before this returns, so a
// caller never sees part of a bad file.
void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TReadProgress progress = {},
                  TInputKind kind = TInputKind::RegularFile);

// A text file read piece by piece, so that memory does not grow with the
// file. The constructor opens the file and checks that all of it is
// well-formed UTF-8 (TError::NoMapping with the file in its context if not),
// so that a caller never acts on part of a bad file; ReadPiece then decodes
// the file again from its start, a piece at a time. Should the file change
// in between so that a piece is ill-formed, ReadPiece throws the same error.
class TUtf8FileReader {
 public:
  TUtf8FileReader(std::u16string_view name, TReadProgress progress = {}, std::size_t pieceSize = kDefaultPiece);
  // Appends the units of the next piece to `text` (mark dropped); false,
  // appending nothing, at the end of the file.
  bool ReadPiece(TTextBuffer& text);

  static constexpr std::size_t kDefaultPiece = std::size_t{1} << 20;

 private:
  void Decode(TUtf8Decoder& decoder, std::size_t size, TTextBuffer& text);

  std::u16string_view name_;
  TInputFile file_;
  TReadProgress progress_;
  std::size_t pieceSize_;
  std::unique_ptr<char[]> piece_;
  TUtf8Decoder decoder_;
};

}  // namespace lexaret
