// The scanners of the three word formats. They share one loop (RunScanner.h):
// a maximal run of word units is a word, every other unit ends it. The
// positions always describe the run in the text, never the delivered string.
//
// The run of a word is contiguous in the text, so a word that needs neither
// lowercasing nor normalisation is delivered as a view into the text; only
// the others are copied into the reused word buffer. A run without tatweel or
// vowel marks would pass the normaliser unchanged, so the scan notes whether
// the run has any and skips the normaliser otherwise.
#include "platform/Locale.h"
#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/CharClasses.h"
#include "tokenizer/RunScanner.h"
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
  TPosition begins = base_ + static_cast<TPosition>(start) + 1;
  TPosition ends = base_ + static_cast<TPosition>(end);
  if (!aCaseInsensitive && !normalise) {
    Zarad(run, begins, ends, CisloSouboru, kind);
    return;
  }
  word_.assign(run);
  if (aCaseInsensitive) {
    for (char16_t& unit : word_) unit = lowerCase_[unit];
  }
  NormalizeArabicWord(word_);
  Zarad(word_, begins, ends, CisloSouboru, kind);
}

void TTokenization::TokenizeStandard(std::u16string_view Txt) {
  ScanRuns<false>(
      Txt.data(), Txt.size(), TRunClasses{charclass::kLetter, kNeedsNormalising, 0},
      [&](std::size_t begin, std::size_t end, unsigned flags) {
        FinishWord(Txt, begin, end, flags & 1, TToT::zStandard);
      },
      [](std::size_t) {});
}

void TTokenization::TokenizeCorpus(std::u16string_view Txt) {
  ScanRuns<true>(
      Txt.data(), Txt.size(),
      TRunClasses{charclass::kLetter | charclass::kNumeral, kNeedsNormalising, charclass::kNumeral},
      [&](std::size_t begin, std::size_t end, unsigned flags) {
        FinishWord(Txt, begin, end, flags & 1, (flags & 2) ? TToT::zNumeral : TToT::zStandard);
      },
      [&](std::size_t at) {
        // Interpunction stands for itself; a line break (CR LF, a lone CR or
        // a lone LF) gives one pilcrow.
        const TPosition position = base_ + static_cast<TPosition>(at) + 1;
        const bool interpunction = IsInterpunction(Txt[at]);
        Zarad(interpunction ? Txt.substr(at, 1) : std::u16string_view(kPilcrowText, 1), position, position,
              CisloSouboru, TToT::zInterpunction);
      });
}

void TTokenization::TokenizeArabic(std::u16string_view Txt) {
  // Tatweel and vowel marks are left out and alef variants folded; this
  // format never lowercases and never normalises. A run with none of them is
  // delivered as it stands.
  constexpr std::uint8_t kChanged = charclass::kTatweel | charclass::kVowelMark | charclass::kAlefVariant;
  constexpr std::uint8_t kLeftOut = charclass::kTatweel | charclass::kVowelMark;
  ScanRuns<false>(
      Txt.data(), Txt.size(), TRunClasses{charclass::kLetter, kChanged, 0},
      [&](std::size_t begin, std::size_t end, unsigned flags) {
        if (!(flags & 1)) {
          Zarad(Txt.substr(begin, end - begin), base_ + static_cast<TPosition>(begin) + 1,
                base_ + static_cast<TPosition>(end), CisloSouboru, TToT::zStandard);
          return;
        }
        word_.clear();
        std::size_t first = end;  // the first unit actually appended
        for (std::size_t k = begin; k < end; ++k) {
          const char16_t unit = Txt[k];
          if (CharClass(unit) & kLeftOut) continue;
          if (first == end) first = k;
          word_.push_back(FoldAlef(unit));
        }
        if (word_.empty()) return;  // a run of tatweel and marks only
        Zarad(word_, base_ + static_cast<TPosition>(first) + 1, base_ + static_cast<TPosition>(end), CisloSouboru,
              TToT::zStandard);
      },
      [](std::size_t) {});
}

}  // namespace lexaret
