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

TUtf8FileReader::TUtf8FileReader(std::u16string_view name, TReadProgress progress, std::size_t pieceSize)
    : name_(name),
      file_(name, TInputKind::RegularFile),
      progress_(progress),
      pieceSize_(pieceSize),
      piece_(new char[pieceSize]) {
  // The check decodes like the reading proper, into a scratch buffer that
  // never holds more than a piece.
  TTextBuffer scratch;
  TUtf8Decoder checker;
  for (;;) {
    const std::size_t got = file_.Read(piece_.get(), pieceSize_);
    if (got == 0) break;
    scratch.Clear();
    Decode(checker, got, scratch);
  }
  try {
    checker.Finish();
  } catch (const TError& error) {
    throw error.WhileReading(name_);
  }
  file_.Rewind();
}

void TUtf8FileReader::Decode(TUtf8Decoder& decoder, std::size_t size, TTextBuffer& text) {
  // The encoding error's wording names no file: its context says which.
  try {
    decoder.Decode(piece_.get(), size, text);
  } catch (const TError& error) {
    throw error.WhileReading(name_);
  }
}

bool TUtf8FileReader::ReadPiece(TTextBuffer& text) {
  const std::size_t got = file_.Read(piece_.get(), pieceSize_);
  if (got == 0) {
    try {
      decoder_.Finish();
    } catch (const TError& error) {
      throw error.WhileReading(name_);
    }
    return false;
  }
  Decode(decoder_, got, text);
  progress_(got);
  return true;
}

}  // namespace lexaret
