// The scanners of the three word formats. They share one loop: a maximal run
// of word units is a word, every other unit ends it. The positions always
// describe the run in the text, never the delivered string.
//
// The run of a word is contiguous in the text, so a word that needs neither
// lowercasing nor normalisation is delivered as a view into the text; only
// the others are copied into the reused word buffer. A run without tatweel or
// vowel marks would pass the normaliser unchanged, so the scan notes whether
// the run has any and skips the normaliser otherwise.
#include "platform/Locale.h"
#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/CharClasses.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {
namespace {

constexpr std::uint8_t kNeedsNormalising = charclass::kTatweel | charclass::kVowelMark;
constexpr char16_t kPilcrow = 0x00B6;
const char16_t kPilcrowText[1] = {kPilcrow};

}  // namespace

// Standard and corpus formats finish a word alike: lowercase when asked,
// then normalise.
inline void TTokenization::FinishWord(std::u16string_view Txt, std::size_t start, std::size_t end,
                                      bool normalise, TToT kind) {
  std::u16string_view run = Txt.substr(start, end - start);
  TPosition begins = static_cast<TPosition>(start) + 1;
  TPosition ends = static_cast<TPosition>(end);
  if (!aCaseInsensitive && !normalise) {
    Zarad(run, begins, ends, CisloSouboru, kind);
    return;
  }
  word_.assign(run);
  if (aCaseInsensitive) {
    for (char16_t& unit : word_) unit = LowerCase(unit);
  }
  NormalizeArabicWord(word_);
  Zarad(word_, begins, ends, CisloSouboru, kind);
}

void TTokenization::TokenizeStandard(std::u16string_view Txt) {
  const char16_t* units = Txt.data();
  const std::size_t n = Txt.size();
  std::size_t start = 0;
  bool inWord = false;
  std::uint8_t seen = 0;  // union of the classes of the run's units
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t cls = CharClass(units[i]);
    if (cls & charclass::kLetter) {
      if (!inWord) {
        inWord = true;
        start = i;
        seen = 0;
      }
      seen |= cls;
    } else if (inWord) {
      inWord = false;
      FinishWord(Txt, start, i, seen & kNeedsNormalising, TToT::zStandard);
    }
  }
  if (inWord) FinishWord(Txt, start, n, seen & kNeedsNormalising, TToT::zStandard);
}

void TTokenization::TokenizeCorpus(std::u16string_view Txt) {
  const char16_t* units = Txt.data();
  const std::size_t n = Txt.size();
  std::size_t start = 0;
  bool inWord = false;
  std::uint8_t seen = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char16_t c = units[i];
    std::uint8_t cls = CharClass(c);
    if (cls & (charclass::kLetter | charclass::kNumeral)) {
      if (!inWord) {
        inWord = true;
        start = i;
        seen = 0;
      }
      seen |= cls;
      continue;
    }
    if (inWord) {
      inWord = false;
      FinishWord(Txt, start, i, seen & kNeedsNormalising,
                          (seen & charclass::kNumeral) ? TToT::zNumeral : TToT::zStandard);
    }
    TPosition position = static_cast<TPosition>(i) + 1;
    if (cls & charclass::kInterpunction) {
      Zarad(Txt.substr(i, 1), position, position, CisloSouboru, TToT::zInterpunction);
    } else if (c == u'\r' || (c == u'\n' && (i == 0 || units[i - 1] != u'\r'))) {
      // One pilcrow per line break: CR LF gives one, at the CR.
      Zarad(std::u16string_view(kPilcrowText, 1), position, position, CisloSouboru, TToT::zInterpunction);
    }
  }
  if (inWord) {
    FinishWord(Txt, start, n, seen & kNeedsNormalising,
                        (seen & charclass::kNumeral) ? TToT::zNumeral : TToT::zStandard);
  }
}

void TTokenization::TokenizeArabic(std::u16string_view Txt) {
  // Tatweel and vowel marks are left out and alef variants folded; this
  // format never lowercases and never normalises.
  constexpr std::uint8_t kChanged = charclass::kTatweel | charclass::kVowelMark | charclass::kAlefVariant;
  constexpr std::uint8_t kLeftOut = charclass::kTatweel | charclass::kVowelMark;
  const char16_t* units = Txt.data();
  const std::size_t n = Txt.size();
  std::size_t start = 0;
  bool inWord = false;
  std::uint8_t seen = 0;
  auto finish = [&](std::size_t end) {
    if (!(seen & kChanged)) {
      Zarad(Txt.substr(start, end - start), static_cast<TPosition>(start) + 1, static_cast<TPosition>(end),
            CisloSouboru, TToT::zStandard);
      return;
    }
    word_.clear();
    std::size_t first = end;  // the first unit actually appended
    for (std::size_t k = start; k < end; ++k) {
      char16_t unit = units[k];
      if (CharClass(unit) & kLeftOut) continue;
      if (first == end) first = k;
      word_.push_back(FoldAlef(unit));
    }
    if (word_.empty()) return;  // a run of tatweel and marks only
    Zarad(word_, static_cast<TPosition>(first) + 1, static_cast<TPosition>(end), CisloSouboru, TToT::zStandard);
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t cls = CharClass(units[i]);
    if (cls & charclass::kLetter) {
      if (!inWord) {
        inWord = true;
        start = i;
        seen = 0;
      }
      seen |= cls;
    } else if (inWord) {
      inWord = false;
      finish(i);
    }
  }
  if (inWord) finish(n);
}

}  // namespace lexaret
