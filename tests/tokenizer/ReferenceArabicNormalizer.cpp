#include "tokenizer/ReferenceArabicNormalizer.h"

#include <utility>

#include "tokenizer/CharClasses.h"

namespace lexaret::test {
namespace {

constexpr char16_t kMarker = 0x0640;
constexpr char16_t kFathatan = 0x064B;
constexpr char16_t kDammatan = 0x064C;
constexpr char16_t kKasratan = 0x064D;
constexpr char16_t kShadda = 0x0651;
constexpr char16_t kAlef = 0x0627;
constexpr char16_t kAlefMaksura = 0x0649;

inline bool IsFinalAlef(char16_t unit) { return unit == kAlef || unit == kAlefMaksura; }
inline bool IsTanwin(char16_t unit) { return unit == kFathatan || unit == kDammatan || unit == kKasratan; }

inline void Compact(std::u16string& word) { std::erase(word, kMarker); }

}  // namespace

void ReferenceNormalizeArabicWord(std::u16string& word) {
  // One look at every unit tells which steps can have anything to do.
  bool tatweel = false, vowelMark = false, shadda = false;
  for (char16_t unit : word) {
    tatweel |= IsTatweel(unit);
    vowelMark |= IsVowelMark(unit);
    shadda |= unit == kShadda;
  }
  if (!tatweel && !vowelMark) return;
  std::u16string& s = word;  // 0-based below: s[n - 1] is the last unit

  // 1. Tatweel.
  if (tatweel) Compact(s);

  // 2. Leading marks (a leading shadda stays).
  std::size_t lead = 0;
  while (lead < s.size() && IsArabicMark(s[lead])) ++lead;
  s.erase(0, lead);

  // 3. Fathatan after a final alef moves before it; once only.
  std::size_t n = s.size();
  if (n >= 3 && s[n - 1] == kFathatan && IsFinalAlef(s[n - 2])) std::swap(s[n - 2], s[n - 1]);

  // 4. Shadda before the marks: a shadda moves at most one place per pass.
  if (n >= 3 && shadda) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::size_t i = 1; i < n; ++i) {
        if (s[i] == kShadda && IsArabicMark(s[i - 1])) {
          std::swap(s[i - 1], s[i]);
          exchanged = true;
        }
      }
    }
  }

  // 5. Doubled vowel marks: each pass drops every second unit of a run of
  // equal vowel marks, until a pass drops nothing or the word is too short.
  if (s.size() >= 3) {
    for (;;) {
      bool wrote = false;
      for (std::size_t i = 1; i < s.size(); ++i) {
        if (IsVowelMark(s[i]) && s[i] == s[i - 1]) {
          s[i] = kMarker;
          wrote = true;
        }
      }
      if (!wrote) break;
      Compact(s);
      if (s.size() < 3) break;
    }
  }

  // 6. A mark between fathatan and the final alef.
  n = s.size();
  if (n >= 3 && s[n - 3] == kFathatan && IsArabicMark(s[n - 2]) && IsFinalAlef(s[n - 1])) {
    s.erase(n - 2, 1);
  }

  // 7. Tanwin inside the word (never the last two units).
  bool changed = false;
  n = s.size();
  for (std::size_t i = 1; i + 2 < n; ++i) {
    if (IsTanwin(s[i])) {
      s[i] = kMarker;
      changed = true;
    }
  }

  // 8. The last two units; rules a and b leave a marker where the later
  // rules look, so at most one of the three writes.
  if (n >= 2) {
    char16_t& before = s[n - 2];
    char16_t& last = s[n - 1];
    if (before == kKasratan || before == kDammatan) {
      (IsArabicMark(last) ? last : before) = kMarker;
      changed = true;
    }
    if (before == kFathatan && !IsFinalAlef(last)) {
      (IsArabicMark(last) ? last : before) = kMarker;
      changed = true;
    }
    if (IsArabicMark(before) && IsTanwin(last)) {
      before = kMarker;
      changed = true;
    }
  }

  // 9. A mark before a second-to-last fathatan.
  if (n >= 3 && IsArabicMark(s[n - 3]) && s[n - 2] == kFathatan) {
    s[n - 3] = kMarker;
    changed = true;
  }

  // 10. Compaction.
  if (changed) Compact(s);
}

}  // namespace lexaret::test
