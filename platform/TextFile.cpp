#include "platform/TextFile.h"

#include <memory>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

// The encoding error, naming the file and where in it the first ill-formed
// byte is: the file is read again from its start, only to find that place.
TError IllFormed(const TError& error, TInputFile& file, std::u16string_view name, char* piece, std::size_t size) {
  TError located = error.WhileReading(name);
  try {
    file.Rewind();
    TUtf8Locator locator;
    for (;;) {
      const std::size_t got = file.Read(piece, size);
      if (got == 0 ? !locator.Finish() : !locator.Feed(piece, got)) return located.WithDetail(locator.Sentence());
      if (got == 0) break;
    }
  } catch (const TError&) {
    // The file cannot be read again: the error without the place.
  }
  return located;
}

}  // namespace

void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TInputKind kind) {
  constexpr std::size_t kPieceSize = 1 << 20;
  TInputFile file(name, kind);
  text.Clear();
  // UTF-8 never needs more units than bytes: one allocation for the whole text.
  text.Reserve(static_cast<std::size_t>(file.SizeHint()) + 4);
  std::unique_ptr<char[]> piece(new char[kPieceSize]);
  TUtf8Decoder decoder;
  // The encoding error's wording names no file: its context says which,
  // and its detail where.
  const auto illFormed = [&](const TError& error) { return IllFormed(error, file, name, piece.get(), kPieceSize); };
  for (;;) {
    std::size_t got;
    try {
      got = file.Read(piece.get(), kPieceSize);
    } catch (const TError& error) {
      throw error.WhileReading(name);
    }
    if (got == 0) break;
    try {
      decoder.Decode(piece.get(), got, text);
    } catch (const TError& error) {
      throw illFormed(error);
    }
  }
  try {
    decoder.Finish();
  } catch (const TError& error) {
    throw illFormed(error);
  }
}

TUtf8FileReader::TUtf8FileReader(std::u16string_view name, TReadProgress progress, const TStopFlag* stop,
                                 std::size_t pieceSize)
    : name_(name),
      file_(name, TInputKind::RegularFile),
      progress_(progress),
      stop_(stop),
      pieceSize_(pieceSize),
      piece_(new char[pieceSize]) {}

std::size_t TUtf8FileReader::ReadRaw(TReadPhase phase) {
  if (StopAsked(stop_)) throw TError::Stopped();
  const std::size_t got = file_.Read(piece_.get(), pieceSize_);
  if (got > 0) progress_(phase, got);
  return got;
}

void TUtf8FileReader::Check() {
  // Validation only: the reading proper decodes.
  TUtf8Validator checker;
  const auto illFormed = [&] { return IllFormed(TError::NoMapping(), file_, name_, piece_.get(), pieceSize_); };
  for (;;) {
    const std::size_t got = ReadRaw(TReadPhase::kChecking);
    if (got == 0) break;
    checkedBytes_ += got;
    if (!checker.Feed(piece_.get(), got)) throw illFormed();
  }
  if (!checker.Finish()) throw illFormed();
  file_.Rewind();
}

bool TUtf8FileReader::ReadPiece(TTextBuffer& text) {
  const std::size_t got = ReadRaw(TReadPhase::kReading);
  readBytes_ += got;
  if (readBytes_ > checkedBytes_ || (got == 0 && readBytes_ != checkedBytes_)) {
    throw TError::CannotRead(name_, kReasonChanged);
  }
  try {
    if (got == 0) {
      decoder_.Finish();
      return false;
    }
    decoder_.Decode(piece_.get(), got, text);
  } catch (const TError&) {
    // It was well-formed when checked.
    throw TError::CannotRead(name_, kReasonChanged);
  }
  return true;
}

}  // namespace lexaret
