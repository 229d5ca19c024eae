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

// Breaks at every place of a 64-unit step, a CR LF across two steps, and
// U+0000 anywhere: the same lines as a plain reading of the rules.
TEST(LineSplitting, EveryPlaceInTheStep) {
  const auto plain = [](std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\0') {
        text = text.substr(0, i);
        break;
      }
      if (c != u'\r' && c != u'\n') {
        line += c;
        continue;
      }
      lines.push_back(line);
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  };
  const char16_t pieces[] = {u'a', u'\r', u'\n', u'\t', u'\x0B', u'\x0C', u'\x0E', u'\u2028', u'\0', u'\x0D'};
  std::uint32_t state = 12345;
  std::vector<std::u16string_view> lines;
  for (int trial = 0; trial < 3000; ++trial) {
    std::u16string text;
    const std::size_t length = static_cast<std::size_t>(trial % 201);
    for (std::size_t k = 0; k < length; ++k) {
      state = state * 1664525u + 1013904223u;
      // Mostly letters, as text is; a zero now and then.
      const std::uint32_t pick = (state >> 16) % 40;
      text += pick < 9 ? pieces[pick] : (pick == 39 && trial % 7 == 0 ? u'\0' : u'x');
    }
    SplitLines(text, lines);
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.end()), plain(text)) << trial;
  }
}

// A token sequence's lines are counted by its LFs: eight units a step, a
// lane each, past what a lane holds; a CR or U+0000 anywhere is told.
TEST(LineSplitting, LineFeedsCounted) {
  const std::u16string many = [] {
    std::u16string text;
    for (int k = 0; k < 70000; ++k) text += u"ab\n";  // more LFs than a lane counts
    return text;
  }();
  const struct {
    std::u16string text;
    std::size_t count;
    bool onlyFeeds;
  } cases[] = {
      {u"", 0, true},
      {u"\n", 1, true},
      {u"a\nbb\n\ncccccccccccc\n", 4, true},
      {u"abcdefgh\rijklmno\n", 1, false},  // a CR, in a step of eight
      {u"a\r\n", 1, false},
      {std::u16string(u"abcdefghijklmn\0\n", 16), 1, false},
      {std::u16string(u"a\0\n", 3), 1, false},  // U+0000 past the last step
      {u"\t\x0B\x0C\x0E\n", 1, true},         // other control units are text
      {many, 70000, true},
  };
  for (const auto& c : cases) {
    const TLineFeeds found = CountLineFeeds(c.text);
    EXPECT_EQ(found.count, c.count) << c.text.size();
    EXPECT_EQ(found.onlyFeeds, c.onlyFeeds) << c.text.size();
  }
}

}  // namespace
}  // namespace lexaret
