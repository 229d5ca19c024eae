/*
 * Walks the text one unit at a time, gathers word units into a buffer and hands each finished word
 * to the receiver with its first and last positions, counted from 1. Lowercasing and normalising
 * wait until the word ends, while the Arabic format drops and folds units as they arrive. Corpus
 * also reports interpunction and line breaks between words.
 */
#include "tokenizer/ReferenceScanners.h"

#include <string>

#include "platform/Locale.h"
#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/CharClasses.h"

namespace lexaret::test {

void ReferenceScan(THow format, bool lowercase, std::u16string_view text, TMainFN receiver) {
  const TLocaleRef locale = ProcessLocale();
  const bool corpus = format == THow::JCorpus;
  const bool arabic = format == THow::JArab;
  std::u16string word;
  TPosition begins = 1;
  bool numeral = false;
  auto deliver = [&](TPosition ends) {
    if (!arabic) {
      if (lowercase) {
        for (char16_t& unit : word) unit = locale->LowerCase(unit);
      }
      NormalizeArabicWord(word);
    }
    receiver(word, begins, ends, 0, numeral ? TToT::zNumeral : TToT::zStandard);
    word.clear();
    numeral = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const TPosition position = static_cast<TPosition>(i) + 1;
    const bool wordUnit = IsLetter(c) || (corpus && IsNumeral(c));
    if (wordUnit) {
      // A dropped Arabic mark leaves the word empty, so the start moves on: U+064E then U+0628
      // gives (2,2).
      if (word.empty()) begins = position;
      if (arabic) {
        if (!IsTatweel(c) && !IsVowelMark(c)) word.push_back(FoldAlef(c));
      } else {
        word.push_back(c);
        numeral = numeral || (corpus && IsNumeral(c));
      }
      continue;
    }
    if (!word.empty()) deliver(position - 1);
    if (corpus) {
      if (IsInterpunction(c)) {
        receiver(text.substr(i, 1), position, position, 0, TToT::zInterpunction);
      } else if (c == u'\r' || (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))) {
        // CR LF gives one pilcrow, at the CR; LF CR gives two.
        receiver(u"\u00B6", position, position, 0, TToT::zInterpunction);
      }
    }
  }
  if (!word.empty()) deliver(static_cast<TPosition>(text.size()));
}

}  // namespace lexaret::test
