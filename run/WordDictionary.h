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
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/LargeMemory.h"
#include "platform/X86Vectors.h"

namespace lexaret {

class TWordDictionary {
 public:
  // The word hash is keyed by `seed`, by default a new random one for every
  // dictionary: a text crafted so that its words share a slot under a known
  // key would make every lookup walk one growing cluster. The results do not
  // depend on the seed; only the layout of the table does.
  explicit TWordDictionary(std::uint64_t seed = RandomSeed());
  static std::uint64_t RandomSeed();

  // A word as a slot keeps it, and its hash: made once per token, apart
  // from the look-up, so that a batch of words can ask for their slots
  // ahead of looking at them.
  struct TKey {
    std::uint64_t head;  // the word itself when it fits a slot
    std::uint32_t hash;
    std::uint16_t lengthPlusOne;
    std::uint16_t tagAndForm;
    bool inSlot;
  };
  TKey KeyOf(std::u16string_view word) const {
    TKey key;
    MakeKey(word, key);
    return key;
  }
  // The same, made in place: a key made aside and copied whole would be
  // read back as one piece before its parts' stores have landed.
  void MakeKey(std::u16string_view word, TKey& key) const {
    // The word's one form: a byte a unit when it can, two when it is short
    // enough, else in the arena.
    const std::size_t length = word.size();
    key.lengthPlusOne = static_cast<std::uint16_t>((length < kLongLength - 1 ? length : kLongLength - 1) + 1);
    std::uint16_t form = 0;
    if (NarrowHead(word, key.head)) {
      key.hash = NarrowHash(key.head, length, seed_);
      form = kNarrow;
      key.inSlot = true;
    } else {
      key.hash = Hash(word, seed_);
      key.head = 0;
      key.inSlot = length <= kWideUnits;
      if (key.inSlot) std::memcpy(&key.head, word.data(), length * sizeof(char16_t));
    }
    key.tagAndForm = static_cast<std::uint16_t>(((key.hash >> 16) & 0xFFFE) | form);
  }
  // Asks the memory for the slot where the look-up of `key` starts.
  void Prefetch(const TKey& key) const { __builtin_prefetch(&slots_[key.hash & mask_]); }

  // The number of `word`; a new word gets the next number, Size() before
  // it came. Runs once per token. REQUIRES: key == KeyOf(word); `word` is
  // read only when the key is not in its slot.
  std::uint32_t FindOrAdd(std::u16string_view word, const TKey& key);
  std::uint32_t FindOrAdd(std::u16string_view word) { return FindOrAdd(word, KeyOf(word)); }
  std::uint32_t Hash(std::u16string_view word) const { return Hash(word, seed_); }
  static std::uint32_t Hash(std::u16string_view word, std::uint64_t seed);
  // The number of distinct words.
  std::size_t Size() const { return size_; }
  // The hash's key: dictionaries of one seed make the same keys.
  std::uint64_t Seed() const { return seed_; }
  void Clear();

 private:
  // The finaliser of splitmix64: every input bit reaches every output bit.
  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
  }
  // A word of up to eight units all below 256 (most words of the Latin
  // scripts) as eight bytes, a unit a byte: true when it is one.
  static bool NarrowHead(std::u16string_view word, std::uint64_t& head) {
    const std::size_t length = word.size();
    if (length > 8 || length == 0) {
      head = 0;
      return length == 0;
    }
#if LEXARET_X86
    // Its eight places in one load, when the sixteen bytes from its start
    // lie in the page of its first unit: bytes of a page that holds the
    // word can always be read, whatever they are; those past the word are
    // cleared before anything looks at them. (The address sanitizer, which
    // knows no pages, is told so: see NarrowHeadInPage.)
    const auto address = reinterpret_cast<std::uintptr_t>(word.data());
    if ((address & (kPageBytes - 1)) <= kPageBytes - 16) return NarrowHeadInPage(word.data(), length, head);
#endif
    // All eight places, without a branch on the length (words' lengths come
    // at random, and a loop's exit would be mispredicted a word in two):
    // the places past the word read its last unit again, which changes
    // nothing of the largest unit, and are cut off the bytes.
    const char16_t* units = word.data();
    const std::size_t last = length - 1;
    std::uint32_t any = 0;
    std::uint64_t packed = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::uint32_t unit = units[k < last ? k : last];
      any |= unit;
      packed |= static_cast<std::uint64_t>(unit & 0xFF) << (8 * k);
    }
    const std::uint64_t keep = ~std::uint64_t{0} >> (64 - 8 * length);
    head = packed & keep;
    return any < 256;
  }
#if LEXARET_X86
  static constexpr std::uintptr_t kPageBytes = 4096;  // the smallest page of x86-64
  // REQUIRES: 1 <= length <= 8, and units' sixteen bytes in one page.
  __attribute__((no_sanitize("address"))) static bool NarrowHeadInPage(const char16_t* units, std::size_t length,
                                                                      std::uint64_t& head) {
    // kLanes from 8 - length: `length` lanes of ones, then zeros.
    alignas(16) static constexpr std::uint16_t kLanes[16] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                             0xFFFF, 0xFFFF, 0,      0,      0,      0,
                                                             0,      0,      0,      0};
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + 8 - length));
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units)), keep);
    // Units below 256 pack to their bytes exactly; a larger one has a high byte.
    head = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(v, zero)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(v, 8), zero)) == 0xFFFF;
  }
#endif
  // Such a word's hash, from the bytes its slot keeps: one mixing step. The
  // seed enters before the word's bits.
  static std::uint32_t NarrowHash(std::uint64_t head, std::size_t length, std::uint64_t seed) {
    return static_cast<std::uint32_t>(Mix(seed ^ head ^ (length * 0x9E3779B97F4A7C15ull)));
  }

  static constexpr std::size_t kWideUnits = 4;    // any units, kept in the slot
  static constexpr std::size_t kNarrowUnits = 8;  // units below 256, kept in the slot
  static constexpr std::size_t kLongLength = 65535;

  // 16 bytes, four to a cache line. A word of up to eight units that are
  // all below 256 (most words of the Latin scripts) is kept whole in
  // `head`, a byte a unit; any other word of up to four units, two bytes a
  // unit; both zero-padded and compared as one 64-bit number. A longer
  // word is kept in the arena, and `head` says where.
  struct TSlot {
    std::uint32_t number;
    std::uint16_t lengthPlusOne;  // 0: empty; else min(length, 65534) + 1
    std::uint16_t tagAndForm;     // 15 bits of the word's hash; lowest bit: a byte a unit
    std::uint64_t head;
  };
  static_assert(sizeof(TSlot) == 16);
  static constexpr std::uint16_t kNarrow = 1;

  // The words longer than a slot holds, in chunks that never move: the
  // arena grows without copying what it holds. Each word keeps its hash
  // (the table's growth needs it) and its length, then its units: a byte a
  // unit when all are below 256, else two.
  class TArena {
   public:
    // Where `word` now is.
    std::uint64_t Add(std::u16string_view word, std::uint32_t hash);
    bool Equals(std::uint64_t place, std::u16string_view word) const;
    std::uint32_t HashAt(std::uint64_t place) const;
    void Clear();

   private:
    static constexpr int kChunkBits = 24;
    static constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
    static constexpr std::uint32_t kNarrowBit = 0x80000000u;
    const char* At(std::uint64_t place) const {
      return chunks_[place >> kChunkBits].get() + (place & (kChunkBytes - 1));
    }
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = kChunkBytes;  // bytes used of the last chunk
  };

  // A word kept in its slot, as units.
  std::u16string_view SlotWord(const TSlot& slot, char16_t (&buffer)[kNarrowUnits]) const;
  bool InSlot(const TSlot& slot) const {
    return (slot.tagAndForm & kNarrow) != 0 || slot.lengthPlusOne - 1u <= kWideUnits;
  }
  void Grow();

  std::uint64_t seed_;
  TLargeArray<TSlot> slots_;  // linear probing, at most 80% full
  std::uint64_t mask_ = 0;
  std::size_t size_ = 0;
  TArena arena_;
};

}  // namespace lexaret
