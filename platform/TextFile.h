// Reading UTF-8 text files into UTF-16: whole, or piece by piece after the
// whole file has been checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/FunctionRef.h"
#include "platform/Stop.h"
#include "platform/TextBuffer.h"
#include "platform/Utf8.h"

namespace lexaret {

// What a piece of a file was read for.
enum class TReadPhase { kChecking, kReading };
// Called after each piece of a file is read, with the number of its bytes.
using TReadProgress = TFunctionRef<void(TReadPhase phase, std::uint64_t bytes)>;

// The reason given when a file is not what it was when it was first read.
inline constexpr char kReasonChanged[] = "The file changed while the run was reading it";

// Replaces the contents of `text` by the decoded text of the file `name`
// (byte-order mark dropped). Throws TError::CannotOpen when the file cannot be
// opened (or is no regular file, for TInputKind::RegularFile),
// TError::CannotRead when it cannot be read, and TError::NoMapping, naming
// the file in its context, when it is not well-formed UTF-8; the whole file
// is decoded before this returns, so a caller never sees part of a bad file.
void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TInputKind kind = TInputKind::RegularFile);

// A text file read piece by piece, so that memory does not grow with the
// file. Check reads all of it once to make sure it is well-formed UTF-8
// (TError::NoMapping with the file in its context if not), so that a
// caller never acts on part of a bad file; ReadPiece then decodes the file
// again from its start, a piece at a time. Should the file change in
// between, ReadPiece throws TError::CannotRead with kReasonChanged: when a
// piece is ill-formed, or when the file's length is not what was checked.
//
// When `stop` is set, the next piece read (checked or decoded) throws
// TError::Stopped instead.
class TUtf8FileReader {
 public:
  // With TInputKind::RegularFileIfThere, Found() says whether there was
  // such a file; nothing else may be asked when there was none.
  TUtf8FileReader(std::u16string_view name, TReadProgress progress = {}, const TStopFlag* stop = nullptr,
                  std::size_t pieceSize = kDefaultPiece, TInputKind kind = TInputKind::RegularFile);
  bool Found() const { return file_.Found(); }
  // As it was opened, before any of it was read.
  const TFileStamp& Stamp() const { return file_.StampAtOpening(); }
  void Check();
  // The file's length as Check read it.
  std::uint64_t CheckedBytes() const { return checkedBytes_; }
  // Its first bytes (up to kBeginning) as Check read them.
  std::string_view Beginning() const { return std::string_view(piece_.get(), beginning_); }
  // Appends the units of the next piece to `text` (mark dropped); false,
  // appending nothing, at the end of the file. REQUIRES: Check() first.
  bool ReadPiece(TTextBuffer& text);

  static constexpr std::size_t kDefaultPiece = std::size_t{1} << 20;
  static constexpr std::size_t kBeginning = 64;

 private:
  std::size_t ReadRaw(TReadPhase phase);

  std::u16string name_;
  TInputFile file_;
  TReadProgress progress_;
  const TStopFlag* stop_;
  std::size_t pieceSize_;
  std::unique_ptr<char[]> piece_;  // after kBeginning bytes of the file's beginning
  std::size_t beginning_ = 0;
  bool held_ = false;  // Check read the whole file in one piece: it is decoded from there
  TUtf8Decoder decoder_;
  std::uint64_t checkedBytes_ = 0;
  std::uint64_t readBytes_ = 0;
};

}  // namespace lexaret
