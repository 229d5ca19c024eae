// NormalizeArabicWord on arbitrary words: the same result as the
// step-by-step reference, never longer than its input, and every normalised
// word has the properties the canonical form promises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tokenizer/ArabicNormalizer.h"
#include "tokenizer/CharClasses.h"
#include "tokenizer/ReferenceArabicNormalizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Most bytes map into the Arabic block, so that marks, tanwin, shadda,
  // tatweel and alefs meet often.
  std::u16string word;
  for (std::size_t k = 0; k < size; ++k) {
    const std::uint8_t b = data[k];
    word += b < 0xC0 ? static_cast<char16_t>(0x0620 + (b % 0x58)) : static_cast<char16_t>(b);
  }
  const std::size_t before = word.size();
  std::u16string expected = word;
  lexaret::test::ReferenceNormalizeArabicWord(expected);
  lexaret::NormalizeArabicWord(word);
  if (word != expected) std::abort();
  const std::size_t n = word.size();
  if (n > before) std::abort();
  if (n > 0 && lexaret::IsArabicMark(word[0])) std::abort();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = word[i];
    if (c == 0x0640) std::abort();
    if (c == 0x0651 && i > 0 && lexaret::IsArabicMark(word[i - 1])) std::abort();
    const bool tanwin = c == 0x064B || c == 0x064C || c == 0x064D;
    if (tanwin) {
      const bool last = i + 1 == n;
      const bool beforeFinalAlef = c == 0x064B && i + 2 == n && (word[i + 1] == 0x0627 || word[i + 1] == 0x0649);
      if (!last && !beforeFinalAlef) std::abort();
    }
  }
  return 0;
}
