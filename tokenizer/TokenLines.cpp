/*
 * Sizes the buffer that tokens are appended to, names a refused token's fault and hands over the
 * finished text.
 */
#include "tokenizer/TokenLines.h"

namespace lexaret {

TTokenLines::TTokenLines(std::size_t tokens) : text_(tokens * 8 + 64, u'\0') {}

TTokenFault TTokenLines::FaultOf(int width, const void* chars, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t c = detail::CharAt(width, chars, i);
    if (c == u'\r' || c == u'\n' || c == 0) return TTokenFault::kBreak;
    // Each unit is judged alone, so even a paired surrogate is refused.
    if (c >= 0xD800 && c < 0xE000) return TTokenFault::kSurrogate;
    if (c > 0x10FFFF) return TTokenFault::kBeyond;
  }
  return TTokenFault::kNone;
}

std::u16string TTokenLines::Take() {
  // The size includes spare room; only the first used_ units are text.
  text_.resize(used_);
  used_ = 0;
  std::u16string text;
  text.swap(text_);
  return text;
}

}  // namespace lexaret
