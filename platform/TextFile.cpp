#include "platform/TextFile.h"

#include <algorithm>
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
                                 std::size_t pieceSize, TInputKind kind)
    : name_(name),
      file_(name, kind),
      progress_(progress),
      stop_(stop),
      // A small file needs no more than itself (and a byte to find its end).
      pieceSize_(static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, std::max<std::uint64_t>(file_.SizeHint() + 1, 4096)))),
      piece_(new char[kBeginning + pieceSize_]) {}

std::size_t TUtf8FileReader::ReadRaw(TReadPhase phase) {
  if (StopAsked(stop_)) throw TError::Stopped();
  const std::size_t got = held_ ? static_cast<std::size_t>(checkedBytes_ - readBytes_)
                                : file_.Read(piece_.get() + kBeginning, pieceSize_);
  if (got > 0) progress_(phase, got);
  return got;
}

void TUtf8FileReader::Check() {
  // Validation only: the reading proper decodes.
  TUtf8Validator checker;
  char* const piece = piece_.get() + kBeginning;
  const auto illFormed = [&] { return IllFormed(TError::NoMapping(), file_, name_, piece, pieceSize_); };
  std::uint64_t pieces = 0;
  for (;;) {
    const std::size_t got = ReadRaw(TReadPhase::kChecking);
    if (got == 0) break;
    ++pieces;
    if (beginning_ < kBeginning) {
      const std::size_t more = std::min(got, kBeginning - beginning_);
      std::copy(piece, piece + more, piece_.get() + beginning_);
      beginning_ += more;
    }
    checkedBytes_ += got;
    if (!checker.Feed(piece, got)) throw illFormed();
    // Less than asked for, and all the size it had when opened: the end,
    // which another read would only confirm. (Grown since, it no longer has
    // the stamp it was opened with, and a second pass says so.)
    if (got < pieceSize_ && checkedBytes_ == file_.SizeHint()) break;
  }
  if (!checker.Finish()) throw illFormed();
  // A file of one piece is still there whole: not read again.
  if (pieces <= 1) {
    held_ = true;
  } else {
    file_.Rewind();
  }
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
    decoder_.Decode(piece_.get() + kBeginning, got, text);
  } catch (const TError&) {
    // It was well-formed when checked.
    throw TError::CannotRead(name_, kReasonChanged);
  }
  return true;
}

}  // namespace lexaret
