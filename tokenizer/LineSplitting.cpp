#include "tokenizer/LineSplitting.h"

namespace lexaret {

void SplitLines(std::u16string_view text, std::vector<std::u16string_view>& lines) {
  lines.clear();
  const char16_t* const units = text.data();
  std::size_t size = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = units[i];
    if (c > u'\r') continue;  // nearly every unit: one comparison
    if (c == u'\0') {
      size = i;  // the text ends at its first U+0000
      break;
    }
    if (c == u'\r' || c == u'\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < size && units[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < size) lines.push_back(text.substr(start, size - start));
}

}  // namespace lexaret
