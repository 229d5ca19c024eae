// The normalisation written again from its ten rules, step by step and
// 1-based as the rules state them, with a removal marker and a changed
// flag and no shortcut: slow and plain, so that the product's own
// shortcuts are checked against something they did not come from.
#include "tokenizer/ReferenceArabicNormalizer.h"

#include "tokenizer/CharClasses.h"

namespace lexaret::test {
namespace {

constexpr char16_t kTatweel = 0x0640;  // also the removal marker after step 1
constexpr char16_t kFathatan = 0x064B;
constexpr char16_t kDammatan = 0x064C;
constexpr char16_t kKasratan = 0x064D;
constexpr char16_t kShadda = 0x0651;
constexpr char16_t kAlef = 0x0627;
constexpr char16_t kAlefMaksura = 0x0649;

// The word with 1-based positions: At(1) is the first unit, At(N()) the last.
class TWord {
 public:
  explicit TWord(std::u16string& units) : units_(units) {}
  std::size_t N() const { return units_.size(); }
  char16_t& At(std::size_t i) { return units_[i - 1]; }
  void Delete(std::size_t i) { units_.erase(i - 1, 1); }
  void Exchange(std::size_t i, std::size_t j) {
    const char16_t first = At(i);
    At(i) = At(j);
    At(j) = first;
  }
  // RemoveTatweel: a new string of every unit that is not U+0640.
  void Compact() {
    std::u16string kept;
    for (char16_t unit : units_) {
      if (unit != kTatweel) kept.push_back(unit);
    }
    units_ = kept;
  }

 private:
  std::u16string& units_;
};

bool Mark(char16_t unit) { return IsArabicMark(unit); }
bool VowelMark(char16_t unit) { return IsVowelMark(unit); }
bool FinalAlef(char16_t unit) { return unit == kAlef || unit == kAlefMaksura; }
bool Tanwin(char16_t unit) { return unit == kFathatan || unit == kDammatan || unit == kKasratan; }

}  // namespace

void ReferenceNormalizeArabicWord(std::u16string& units) {
  TWord s(units);

  // 1. Tatweel.
  s.Compact();

  // 2. Leading marks, one at a time (a shadda is no mark).
  while (s.N() > 0 && Mark(s.At(1))) s.Delete(1);

  // 3. Fathatan after a final alef, once.
  if (s.N() >= 3 && s.At(s.N()) == kFathatan && FinalAlef(s.At(s.N() - 1))) s.Exchange(s.N() - 1, s.N());

  // 4. Shadda before the marks: passes until one exchanges nothing; after
  // an exchange the pass goes on at i + 1.
  if (s.N() >= 3) {
    bool exchanged;
    do {
      exchanged = false;
      std::size_t i = 2;
      while (i <= s.N()) {
        if (s.At(i) == kShadda && Mark(s.At(i - 1))) {
          s.Exchange(i - 1, i);
          exchanged = true;
        }
        i += 1;
      }
    } while (exchanged);
  }

  // 5. Doubled vowel marks: markers in a pass, compaction after it.
  if (s.N() >= 3) {
    for (;;) {
      bool wrote = false;
      for (std::size_t i = 2; i <= s.N(); ++i) {
        const char16_t previous = s.At(i - 1), current = s.At(i);
        if (previous != kTatweel && current != kTatweel && VowelMark(previous) && VowelMark(current) &&
            previous == current) {
          s.At(i) = kTatweel;
          wrote = true;
        }
      }
      if (!wrote) break;
      s.Compact();
      if (s.N() < 3) break;
    }
  }

  // 6. A mark between fathatan and the final alef: marked, compacted at once.
  if (s.N() >= 3 && s.At(s.N() - 2) == kFathatan && Mark(s.At(s.N() - 1)) && FinalAlef(s.At(s.N()))) {
    s.At(s.N() - 1) = kTatweel;
    s.Compact();
  }

  // 7. Tanwin inside the word, positions 2 to n - 2.
  bool changed = false;
  const std::size_t n = s.N();
  if (n >= 4) {
    for (std::size_t i = 2; i <= n - 2; ++i) {
      if (Tanwin(s.At(i))) {
        s.At(i) = kTatweel;
        changed = true;
      }
    }
  }

  // 8. The last two units, three rules in turn; a marker is no mark, no
  // tanwin and no alef to them.
  if (n >= 2) {
    // a.
    if (s.At(n - 1) == kKasratan || s.At(n - 1) == kDammatan) {
      if (s.At(n) != kTatweel && Mark(s.At(n))) {
        s.At(n) = kTatweel;
      } else {
        s.At(n - 1) = kTatweel;
      }
      changed = true;
    }
    // b.
    if (s.At(n - 1) == kFathatan && s.At(n) != kAlef && s.At(n) != kAlefMaksura) {
      if (s.At(n) != kTatweel && Mark(s.At(n))) {
        s.At(n) = kTatweel;
      } else {
        s.At(n - 1) = kTatweel;
      }
      changed = true;
    }
    // c.
    if (s.At(n - 1) != kTatweel && Mark(s.At(n - 1)) && Tanwin(s.At(n))) {
      s.At(n - 1) = kTatweel;
      changed = true;
    }
  }

  // 9. A mark before a second-to-last fathatan.
  if (n >= 3 && s.At(n - 2) != kTatweel && Mark(s.At(n - 2)) && s.At(n - 1) == kFathatan) {
    s.At(n - 2) = kTatweel;
    changed = true;
  }

  // 10. Compaction.
  if (changed) s.Compact();
}

}  // namespace lexaret::test
