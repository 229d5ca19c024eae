// One written form for vocalised Arabic words, so that a word stretched with
// tatweel, with its marks in another order, with the tanwin of fath on either
// side of the final alef, with a mark typed twice or with stray marks counts
// as one type. The canonical form is Lexaret's own: the shadda stands before
// the other marks of its letter.
#pragma once

#include <string>
#include <string_view>

namespace lexaret {

// `text` without any U+0640 ARABIC TATWEEL.
std::u16string RemoveTatweel(std::u16string_view text);

// Rewrites `word` in place into its canonical form; the result is never
// longer and may be empty. A word without tatweel and without vowel marks is
// left untouched at the cost of one look at each unit.
void NormalizeArabicWord(std::u16string& word);

}  // namespace lexaret
