// The Arabic word normaliser as first written: each step literally as its
// rule reads, the shadda moved one place per pass and doubled marks halved
// pass by pass. Quadratic on hostile words, but plainly right: the fast
// normaliser is checked against it (tests and fuzzing).
#pragma once

#include <string>

namespace lexaret::test {

void ReferenceNormalizeArabicWord(std::u16string& word);

}  // namespace lexaret::test
