// The ten steps run in a fixed order; each reads the word's length afresh.
// A rule that deletes a unit overwrites it with U+0640 (a removal marker), so
// positions stay put until the word is compacted; since step 1 removes every
// real tatweel, any U+0640 seen later is such a marker, and a marker is no
// mark, tanwin or alef for the rules that see it. Steps 3 to 9 never touch
// position 1 once step 2 has left a non-mark there.
#include "tokenizer/ArabicNormalizer.h"

#include <utility>

#include "tokenizer/CharClasses.h"

namespace lexaret {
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

// Step 4 for the whole word: a stable partition of every maximal run of
// vowel marks, shaddas first. Filled from the right, so that no mark is
// overwritten before it is read.
void PutShaddasFirst(std::u16string& s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    if (!IsVowelMark(s[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    std::size_t shaddas = 0;
    bool markBeforeShadda = false;
    for (; i < n && IsVowelMark(s[i]); ++i) {
      if (s[i] == kShadda) {
        ++shaddas;
        markBeforeShadda |= shaddas < i - begin + 1;
      }
    }
    if (!markBeforeShadda) continue;
    std::size_t write = i;
    for (std::size_t read = i; read-- > begin;) {
      if (s[read] != kShadda) s[--write] = s[read];
    }
    for (std::size_t k = begin; k < begin + shaddas; ++k) s[k] = kShadda;
  }
}

// Step 5 for the whole word. A pass of the rule turns a run of k equal vowel
// marks into ceil(k / 2) of them, and runs never merge (neighbouring runs
// differ), so only the number of passes matters. It is decided by the
// word's groups: each run of equal vowel marks is one group, every other
// unit is one. With 3 or more groups the word never falls below 3 units, and
// the passes go on until every run is a single unit. With fewer, the passes
// are counted on the (at most two) group lengths alone.
void DropDoubledVowelMarks(std::u16string& s) {
  const std::size_t n = s.size();
  std::size_t groups = 0;
  bool doubled = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && s[i] == s[i - 1] && IsVowelMark(s[i])) {
      doubled = true;
    } else {
      ++groups;
    }
  }
  if (!doubled) return;
  if (groups >= 3) {
    std::size_t write = 1;
    for (std::size_t read = 1; read < n; ++read) {
      if (s[read] == s[read - 1] && IsVowelMark(s[read])) continue;
      s[write++] = s[read];
    }
    s.resize(write);
    return;
  }
  // One or two groups: their values and lengths.
  const char16_t first = s[0];
  std::size_t firstLength = 1;
  while (firstLength < n && s[firstLength] == first) ++firstLength;
  const char16_t second = firstLength < n ? s[firstLength] : 0;
  std::size_t secondLength = n - firstLength;
  for (;;) {
    if (firstLength <= 1 && secondLength <= 1) break;  // this pass would drop nothing
    firstLength = (firstLength + 1) / 2;
    secondLength = (secondLength + 1) / 2;
    if (firstLength + secondLength < 3) break;
  }
  s.assign(firstLength, first);
  s.append(secondLength, second);
}

}  // namespace

std::u16string RemoveTatweel(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t unit : text) {
    if (unit != 0x0640) result.push_back(unit);
  }
  return result;
}

void NormalizeArabicWord(std::u16string& word) {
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

  // 4. Shadda before the marks. Moving a shadda one place per pass until
  // none stands after a mark comes to this: in every run of adjacent vowel
  // marks the shaddas stand first, the other marks after them in their
  // order. Built so in one pass, since a pass per place is quadratic.
  if (n >= 3 && shadda) PutShaddasFirst(s);

  // 5. Doubled vowel marks: each pass of the rule keeps every other unit of
  // a run of equal vowel marks, until a pass drops nothing or the word is
  // shorter than 3 units. Worked out here in one pass (see DropDoubled).
  if (s.size() >= 3) DropDoubledVowelMarks(s);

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

}  // namespace lexaret
