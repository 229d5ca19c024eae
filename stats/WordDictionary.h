// The word dictionary of a run: it gives every distinct word a number, 0,
// 1, 2, ... in the order the words first come, never taken back (a word
// that left the window keeps its number for its return). Looking a word up
// builds no string.
//
// Dense numbers let the window keep its counts in a plain array, apart
// from the table: the window can then run on another thread than the
// lookups, and its memory stays small and warm.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/LargeMemory.h"

namespace lexaret {

class TWordDictionary {
 public:
  // The word hash is keyed by `seed`, by default a new random one for every
  // dictionary: a text crafted so that its words share a slot under a known
  // key would make every lookup walk one growing cluster. The results do not
  // depend on the seed; only the layout of the table does.
  explicit TWordDictionary(std::uint64_t seed = RandomSeed());
  static std::uint64_t RandomSeed();

  // The number of `word`; a new word gets the next number, Size() before
  // it came. Runs once per token. REQUIRES: hash == Hash(word).
  std::uint32_t FindOrAdd(std::u16string_view word, std::uint32_t hash);
  std::uint32_t FindOrAdd(std::u16string_view word) { return FindOrAdd(word, Hash(word)); }
  std::uint32_t Hash(std::u16string_view word) const { return Hash(word, seed_); }
  static std::uint32_t Hash(std::u16string_view word, std::uint64_t seed);
  // The number of distinct words.
  std::size_t Size() const { return size_; }
  void Clear();

 private:
  static constexpr std::size_t kHeadWords = 3;
  static constexpr std::size_t kHeadUnits = kHeadWords * 4;  // kept in the slot
  static constexpr std::size_t kLongLength = 65535;

  struct THead {
    std::uint64_t words[kHeadWords];
    bool operator==(const THead&) const = default;
  };

  // 32 bytes, two to a cache line. A word of up to twelve units is kept
  // whole, zero-padded, and compared as three 64-bit numbers; a longer one
  // keeps its first eight units here and the place of the whole word in the
  // arena in the last head word.
  struct TSlot {
    std::uint32_t number;
    std::uint16_t lengthPlusOne;  // 0: empty; else min(length, 65534) + 1
    std::uint16_t tag;            // high half of the word's hash
    THead head;
  };
  static_assert(sizeof(TSlot) == 32);

  // The whole of a word longer than twelve units.
  std::u16string_view ArenaWord(std::uint64_t offset) const;
  std::u16string_view SlotWord(const TSlot& slot, char16_t (&buffer)[kHeadUnits]) const;
  void Grow();

  std::uint64_t seed_;
  TLargeArray<TSlot> slots_;  // linear probing, at most 80% full
  std::uint64_t mask_ = 0;
  std::size_t size_ = 0;
  // Long words, each as two units of length and then its units.
  std::vector<char16_t> arena_;
};

}  // namespace lexaret
