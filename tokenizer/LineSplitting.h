// Cutting a text into lines: a line ends at CR LF, at a lone CR or at a lone
// LF (LF CR is two breaks); a break at the very end starts no empty line;
// U+0000 ends the text. Lines are not trimmed and empty lines are lines.
#pragma once

#include <string_view>
#include <vector>

namespace lexaret {

// Replaces `lines` by views into `text`.
void SplitLines(std::u16string_view text, std::vector<std::u16string_view>& lines);

}  // namespace lexaret
