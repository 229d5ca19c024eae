#include "platform/TextFile.h"

#include <memory>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {

void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TReadProgress progress, TInputKind kind) {
  constexpr std::size_t kPieceSize = 1 << 20;
  TInputFile file(name, kind);
  text.Clear();
  // UTF-8 never needs more units than bytes: one allocation for the whole text.
  text.Reserve(static_cast<std::size_t>(file.SizeHint()) + 4);
  std::unique_ptr<char[]> piece(new char[kPieceSize]);
  TUtf8Decoder decoder;
  // The encoding error's wording names no file: its context says which.
  for (;;) {
    std::size_t got = file.Read(piece.get(), kPieceSize);
    if (got == 0) break;
    try {
      decoder.Decode(piece.get(), got, text);
    } catch (const TError& error) {
      throw error.WhileReading(name);
    }
    progress(got);
  }
  try {
    decoder.Finish();
  } catch (const TError& error) {
    throw error.WhileReading(name);
  }
}

}  // namespace lexaret
