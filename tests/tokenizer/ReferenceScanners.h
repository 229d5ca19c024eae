// Plain unit-by-unit forms of the three word scanners, written for clarity
// rather than speed, to check the fast scanners against (tests and fuzzing).
#pragma once

#include <string_view>

#include "tokenizer/TokenSink.h"

namespace lexaret::test {

void ReferenceScan(THow format, bool lowercase, std::u16string_view text, TMainFN receiver);

}  // namespace lexaret::test
