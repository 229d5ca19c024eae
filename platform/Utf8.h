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

// Decodes a whole string strictly (mark dropped); throws TError::NoMapping.
std::u16string DecodeUtf8(std::string_view bytes);
// Decodes, replacing each ill-formed sequence by U+FFFD: for names that came
// from the system and are only shown.
std::u16string DecodeUtf8Lenient(std::string_view bytes);
// Encodes UTF-16; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace lexaret
