#include "platform/TextFile.h"

#include <memory>

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {

void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TReadProgress progress) {
  constexpr std::size_t kPieceSize = 1 << 20;
  TInputFile file(name);
  text.Clear();
  // UTF-8 never needs more units than bytes: one allocation for the whole text.
  text.Reserve(static_cast<std::size_t>(file.SizeHint()) + 4);
  std::unique_ptr<char[]> piece(new char[kPieceSize]);
  TUtf8Decoder decoder;
  for (;;) {
    std::size_t got = file.Read(piece.get(), kPieceSize);
    if (got == 0) break;
    decoder.Decode(piece.get(), got, text);
    progress(got);
  }
  decoder.Finish();
}

}  // namespace lexaret
