// Lines as the list file and the one-word-per-line format cut them: CR LF,
// CR and LF each end a line, a break at the very end starts no line, and
// the text ends at its first U+0000.
#include "tokenizer/LineSplitting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lexaret {
namespace {

TEST(LineSplitting, BreaksAndTheEndOfTheText) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\n", {u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\r\rb\n\n", {u"a", u"", u"b", u""}},
      {u"a\n\r\nb", {u"a", u"", u"b"}},
      {u"\r\n", {u""}},
      {u"a\r", {u"a"}},
      {std::u16string(u"ab\0c\nd", 6), {u"ab"}},
      {std::u16string(u"a\r\0\nb", 5), {u"a"}},
      {std::u16string(u"a\n\0", 3), {u"a"}},
      {std::u16string(u"\0a", 2), {}},
      {u"\u2028x\u000By\u000C", {u"\u2028x\u000By\u000C"}},  // only CR and LF break
  };
  for (const auto& c : cases) {
    std::vector<std::u16string_view> lines = {u"left over"};
    SplitLines(c.text, lines);
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.end()), c.lines)
        << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace lexaret
