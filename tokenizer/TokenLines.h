// A caller's own tokens (from its tokenizer or lemmatizer), one by one, as
// the lines format's text: each token's code units, then a line feed, so
// that each token is counted as given. A token's characters come in one,
// two or four bytes a character (Latin-1, UCS-2 or UCS-4: the forms a
// Python str keeps). A token that holds a line break, U+0000 or a lone
// surrogate is refused: a token is one line, and no text holds a lone
// surrogate.
//
// Checked character by character, tokens are read at a third of the
// speed: a token of one byte a character is copied eight bytes at a time,
// and each eight are asked at once whether one is below 14 (LF, CR and
// U+0000 are; so are tab and a few others, which a token may hold: only
// then is it looked at character by character).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/X86Vectors.h"

namespace lexaret {

// kBeyond: a code point past U+10FFFF, which no string of characters holds.
enum class TTokenFault { kNone, kBreak, kSurrogate, kBeyond };

class TTokenLines {
 public:
  // Room for `tokens` tokens of some characters each; more grows as needed.
  explicit TTokenLines(std::size_t tokens);

  // Appends the token of `length` characters of `width` bytes (1, 2 or 4)
  // at `chars`; false, appending nothing, when it is refused (FaultOf says
  // why). `headroom`: the eight bytes before `chars` may be read (they
  // belong to the same object, as a compact Python str's header does), so
  // that a short token is read in one load.
  bool Append(int width, const void* chars, std::size_t length, bool headroom);
  // The text so far; the object is empty after.
  std::u16string Take();

  // What refuses a token, read character by character.
  static TTokenFault FaultOf(int width, const void* chars, std::size_t length);

 private:
  bool AppendNarrow(const std::uint8_t* chars, std::size_t length, bool headroom, char16_t* out);

  std::u16string text_;
  std::size_t used_ = 0;
};

// Append runs once a token: here, to be inlined into its loop.
namespace detail {

// Eight bytes as eight units, at `out`.
inline void StoreWidened(std::uint64_t bytes, char16_t* out) {
#if LEXARET_X86
  const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(bytes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
#else
  for (int k = 0; k < 8; ++k) out[k] = static_cast<char16_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

// Whether a byte below 14 is among those of `bytes` that `keep` keeps.
// (A byte's borrow reaches only bytes above one that is below 14.)
inline bool MayHoldBreak(std::uint64_t bytes, std::uint64_t keep) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((bytes - 14 * kOnes) & ~bytes & (0x80 * kOnes) & keep) != 0;
}

inline std::uint32_t CharAt(int width, const void* chars, std::size_t i) {
  switch (width) {
    case 1:
      return static_cast<const std::uint8_t*>(chars)[i];
    case 2:
      return static_cast<const std::uint16_t*>(chars)[i];
    default:
      return static_cast<const std::uint32_t*>(chars)[i];
  }
}

}  // namespace detail

// Each load takes eight bytes that end at the token's end or lie in it: a
// token's length comes at random, and a loop or branch on it would be
// mispredicted nearly a token in two. The caller leaves room for eight
// units past the token's end.
inline bool TTokenLines::AppendNarrow(const std::uint8_t* chars, std::size_t length, bool headroom, char16_t* out) {
  bool suspect = false;
  if (length <= 8 && length > 0 && headroom) {
    std::uint64_t ending;
    std::memcpy(&ending, chars + length - 8, 8);
    const std::uint64_t bytes = ending >> (8 * (8 - length));
    detail::StoreWidened(bytes, out);
    suspect = detail::MayHoldBreak(bytes, ~std::uint64_t{0} >> (64 - 8 * length));
  } else if (length > 8) {
    std::uint64_t bytes;
    for (std::size_t i = 0; i + 8 < length; i += 8) {
      std::memcpy(&bytes, chars + i, 8);
      detail::StoreWidened(bytes, out + i);
      suspect |= detail::MayHoldBreak(bytes, ~std::uint64_t{0});
    }
    std::memcpy(&bytes, chars + length - 8, 8);
    detail::StoreWidened(bytes, out + length - 8);
    suspect |= detail::MayHoldBreak(bytes, ~std::uint64_t{0});
  } else {
    for (std::size_t i = 0; i < length; ++i) out[i] = chars[i];
    suspect = true;
  }
  return !suspect || FaultOf(1, chars, length) == TTokenFault::kNone;
}

inline bool TTokenLines::Append(int width, const void* chars, std::size_t length, bool headroom) {
  // Two units a character at most, eight places at least, a line feed.
  const std::size_t room = 2 * length + 9;
  if (text_.size() - used_ < room) text_.resize(std::max(2 * text_.size(), used_ + room));
  char16_t* const start = text_.data() + used_;
  char16_t* out = start;
  if (width == 1) {
    if (!AppendNarrow(static_cast<const std::uint8_t*>(chars), length, headroom, out)) return false;
    out += length;
  } else {
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint32_t c = detail::CharAt(width, chars, i);
      if (c == u'\r' || c == u'\n' || c == 0) return false;
      if (c < 0x10000) {
        if (c >= 0xD800 && c < 0xE000) return false;
        *out++ = static_cast<char16_t>(c);
      } else if (c > 0x10FFFF) {
        return false;
      } else {
        *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
  }
  *out++ = u'\n';
  used_ += static_cast<std::size_t>(out - start);
  return true;
}


}  // namespace lexaret
