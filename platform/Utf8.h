// Strict UTF-8 to UTF-16 decoding and UTF-16 to UTF-8 encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextBuffer.h"

namespace lexaret {

// Decodes a byte stream piece by piece. A leading byte-order mark EF BB BF is
// dropped; every other byte must form well-formed UTF-8 (no overlong form, no
// encoded surrogate, nothing above U+10FFFF, no cut sequence at the end).
// Characters above U+FFFF become surrogate pairs. A sequence cut by the end of
// one piece is completed by the next. Ill-formed input throws
// TError::NoMapping.
class TUtf8Decoder {
 public:
  // Appends the units of `size` bytes to `out`.
  void Decode(const char* bytes, std::size_t size, TTextBuffer& out);
  // Call after the last piece: throws when a sequence was left unfinished.
  void Finish();

 private:
  unsigned char pending_[4];
  int pendingSize_ = 0;
  bool atStart_ = true;  // only the first bytes of the stream may be a mark
};

namespace detail {
// Where a byte stream is within a multi-byte sequence, byte by byte.
struct TSequenceState {
  int needed = 0;  // continuation bytes still to come
  unsigned char lead = 0;
  bool second = false;  // the next byte is the sequence's second
  // `b`, not ASCII and at no sequence's middle, starts a sequence; false
  // when it cannot.
  bool Start(unsigned char b);
  // `b` continues the sequence; false when it cannot.
  bool Continue(unsigned char b);
};
}  // namespace detail

// Whether a byte stream is well-formed UTF-8 (what TUtf8Decoder takes),
// fed piece by piece, without decoding it: runs of ASCII are passed eight
// bytes at a time.
class TUtf8Validator {
 public:
  // False once an ill-formed sequence has been seen.
  bool Feed(const char* bytes, std::size_t size);
  // The end of the stream: a sequence it cuts is ill-formed.
  bool Finish() const { return sequence_.needed == 0; }

 private:
  detail::TSequenceState sequence_;
};

// Finds where a byte stream stops being well-formed UTF-8, for a message
// that tells the user where to look: fed the stream piece by piece, it
// knows the first ill-formed sequence's offset and line.
class TUtf8Locator {
 public:
  // False once the first ill-formed sequence has been found.
  bool Feed(const char* bytes, std::size_t size);
  // The end of the stream: a sequence it cuts is ill-formed.
  bool Finish();
  // Where the ill-formed sequence starts (valid once Feed or Finish said
  // false): 0-based in the stream, its line (1-based) and its byte in the
  // line (1-based).
  std::uint64_t Offset() const { return sequenceStart_; }
  std::uint64_t Line() const { return line_; }
  std::uint64_t ByteInLine() const { return sequenceStart_ - lineStart_ + 1; }
  // "The first byte that is not UTF-8 is at line L, byte B of the line
  // (byte offset O in the file). Lexaret reads UTF-8 text only."
  std::string Sentence() const;

 private:
  std::uint64_t offset_ = 0;  // of the next byte
  std::uint64_t line_ = 1;
  std::uint64_t lineStart_ = 0;
  std::uint64_t sequenceStart_ = 0;
  detail::TSequenceState sequence_;
};

// Decodes a whole string strictly (mark dropped); throws TError::NoMapping.
std::u16string DecodeUtf8(std::string_view bytes);
// Decodes, replacing each ill-formed sequence by U+FFFD: for names that came
// from the system and are only shown.
std::u16string DecodeUtf8Lenient(std::string_view bytes);
// Encodes UTF-16; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace lexaret
