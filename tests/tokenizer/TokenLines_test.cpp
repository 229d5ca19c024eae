// A caller's tokens as the lines format's text: every length on both sides
// of the eight-byte loads, in each width, with and without the bytes before
// the token to read, against a plain encoder; refused tokens and why.
#include "tokenizer/TokenLines.h"

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace lexaret {
namespace {

// Code points as the plain encoder writes them: UTF-16, then a line feed.
std::u16string Plain(const std::vector<std::uint32_t>& token) {
  std::u16string text;
  for (const std::uint32_t c : token) {
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return text + u'\n';
}

// The token in `width` bytes a character, after eight bytes of its own.
std::vector<std::uint8_t> Stored(const std::vector<std::uint32_t>& token, int width) {
  std::vector<std::uint8_t> bytes(8 + token.size() * width + 8, 0xEE);
  for (std::size_t i = 0; i < token.size(); ++i) {
    const std::uint32_t c = token[i];
    std::memcpy(bytes.data() + 8 + i * width, &c, static_cast<std::size_t>(width));  // little-endian
  }
  return bytes;
}

TEST(TokenLines, EveryLengthAndWidthAsThePlainEncoderWritesIt) {
  const std::uint32_t fills[][3] = {{'a', 'b', '\t'}, {0xE9, 0xE0, 0x0B}, {0x100, 0x7FF, 0xFFFD}, {0x1D518, 'a', 0x10FFFF}};
  const int widths[] = {1, 1, 2, 4};
  for (int f = 0; f < 4; ++f) {
    for (const bool headroom : {false, true}) {
      TTokenLines lines(4);
      std::u16string want;
      for (std::size_t length = 0; length < 42; ++length) {
        std::vector<std::uint32_t> token;
        for (std::size_t i = 0; i < length; ++i) token.push_back(fills[f][i % 3]);
        const std::vector<std::uint8_t> bytes = Stored(token, widths[f]);
        ASSERT_TRUE(lines.Append(widths[f], bytes.data() + 8, length, headroom)) << f << " " << length;
        want += Plain(token);
      }
      EXPECT_EQ(lines.Take(), want) << "fill " << f << ", headroom " << headroom;
    }
  }
}

TEST(TokenLines, ABreakOrASurrogateAnywhereIsRefusedAndLeavesNothing) {
  const struct {
    std::uint32_t bad;
    int width;
    TTokenFault fault;
  } cases[] = {{'\n', 1, TTokenFault::kBreak}, {'\r', 1, TTokenFault::kBreak}, {0, 1, TTokenFault::kBreak},
               {'\n', 2, TTokenFault::kBreak}, {0xD800, 2, TTokenFault::kSurrogate}, {0xDFFF, 4, TTokenFault::kSurrogate},
               {0x110000, 4, TTokenFault::kBeyond}};
  for (const auto& c : cases) {
    for (std::size_t length = 1; length < 26; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::vector<std::uint32_t> token(length, 'x');
        token[at] = c.bad;
        const std::vector<std::uint8_t> bytes = Stored(token, c.width);
        TTokenLines lines(1);
        ASSERT_TRUE(lines.Append(1, "ok", 2, false));
        EXPECT_FALSE(lines.Append(c.width, bytes.data() + 8, length, true)) << c.bad << " at " << at << " of " << length;
        EXPECT_EQ(TTokenLines::FaultOf(c.width, bytes.data() + 8, length), c.fault);
        EXPECT_EQ(lines.Take(), u"ok\n");
      }
    }
  }
}

}  // namespace
}  // namespace lexaret
