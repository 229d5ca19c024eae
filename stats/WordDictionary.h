// The word dictionary of the moving window: one counter cell per distinct
// word ever seen. Cells live in one vector and are never removed (a word
// whose count falls to 0 keeps its cell for its return); the words' units
// live in one arena that only grows. Looking a word up builds no string.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lexaret {

// How often one word occurs in the window.
struct TCardinal {
  std::uint32_t Count = 0;
};

class TWordDictionary {
 public:
  TWordDictionary();

  // The index of the cell of `word`; a new word gets a cell with Count 0.
  // Runs once per token.
  std::uint32_t FindOrAdd(std::u16string_view word);
  TCardinal& Cell(std::uint32_t index) { return entries_[index].cell; }
  std::u16string_view Word(std::uint32_t index) const {
    const TEntry& entry = entries_[index];
    return {keys_.data() + entry.keyOffset, entry.keyLength};
  }
  std::size_t Size() const { return entries_.size(); }
  void Clear();

 private:
  struct TEntry {
    std::uint64_t keyOffset;
    std::uint32_t keyLength;
    TCardinal cell;  // beside its key, so a hit touches one cache line
  };

  void Grow();

  // Open addressing with linear probing. A slot holds the word's 32-bit hash
  // in its high half and its entry index + 1 in the low half; 0 is empty.
  // Comparing the hash first spares most key comparisons.
  std::vector<std::uint64_t> slots_;
  std::uint64_t mask_ = 0;
  std::vector<TEntry> entries_;
  std::vector<char16_t> keys_;
};

}  // namespace lexaret
