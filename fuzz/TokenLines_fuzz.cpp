// A caller's tokens of any bytes, widths and lengths: TTokenLines writes
// what a plain encoder writes, refuses exactly the tokens FaultOf blames,
// and reads no byte outside a token and the eight before it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tokenizer/TokenLines.h"

using lexaret::TTokenFault;
using lexaret::TTokenLines;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTokenLines lines(2);
  std::u16string want;
  std::size_t at = 0;
  while (at + 2 <= size) {
    static constexpr int kWidths[4] = {1, 2, 4, 4};
    const int width = kWidths[data[at] & 3];
    const bool headroom = (data[at] & 4) != 0;
    const std::size_t length = std::min<std::size_t>(data[at + 1], (size - at - 2) / width);
    at += 2;
    // The token alone in its own allocation (eight bytes before it when
    // it has headroom), so that the sanitizer sees any read outside.
    const std::size_t before = headroom ? 8 : 0;
    std::vector<std::uint8_t> stored(before + length * width);
    if (length > 0) std::memcpy(stored.data() + before, data + at, length * width);
    at += length * width;
    const void* chars = stored.data() + before;
    const TTokenFault fault = TTokenLines::FaultOf(width, chars, length);
    const bool taken = lines.Append(width, chars, length, headroom);
    if (taken != (fault == TTokenFault::kNone)) __builtin_trap();
    if (!taken) continue;
    for (std::size_t i = 0; i < length; ++i) {
      std::uint32_t c = 0;
      std::memcpy(&c, static_cast<const std::uint8_t*>(chars) + i * width, static_cast<std::size_t>(width));
      if (c < 0x10000) {
        want += static_cast<char16_t>(c);
      } else {
        want += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        want += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    want += u'\n';
  }
  if (lines.Take() != want) __builtin_trap();
  return 0;
}
