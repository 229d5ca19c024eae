/*
 * Numbers distinct UTF-16 words with an open-addressed hash table: a lookup walks from the slot
 * its hash selects until it meets the word or an empty slot, which then takes the word under the
 * next number. Short words lie in their slots, longer ones in a shared array that the slots point
 * into by offset. Single words are not removed, so a walk may stop at the first empty slot.
 * Growing moves slots but leaves their numbers alone.
 */
#include "stats/WordDictionary.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace lexaret {
namespace {

// A power of two, and Grow doubles it, so that size - 1 serves as the mask that wraps an index.
constexpr std::size_t kInitialSlots = 1 << 12;

// The finaliser of splitmix64: every input bit reaches every output bit.
inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

}  // namespace

std::uint64_t TWordDictionary::RandomSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Words are short: up to sixteen bytes are read as at most two
// (overlapping) 64-bit loads, without a loop. The seed enters the state
// before the first word bits, so that which words share a slot cannot be
// known without it.
std::uint32_t TWordDictionary::Hash(std::u16string_view word, std::uint64_t seed) {
  const char* p = reinterpret_cast<const char*>(word.data());
  std::size_t bytes = word.size() * sizeof(char16_t);
  // The length has to enter too: the overlapping loads below read the same bits from "ab" and
  // "abab".
  std::uint64_t h = seed ^ (bytes * 0x9E3779B97F4A7C15ull);
  // At 20 units, 40 bytes, three rounds leave 16 bytes for the two loads after the loop.
  while (bytes > 16) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = Mix(h ^ w);
    p += 8;
    bytes -= 8;
  }
  if (bytes > 8) {
    std::uint64_t first, last;
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + bytes - 8, 8);
    return static_cast<std::uint32_t>(Mix(Mix(h ^ first) + last));
  }
  std::uint64_t w = 0;
  if (bytes >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + bytes - 4, 4);
    w = first | (static_cast<std::uint64_t>(last) << 32);
  } else if (bytes == 2) {
    std::uint16_t only;
    std::memcpy(&only, p, 2);
    w = only;
  }
  return static_cast<std::uint32_t>(Mix(h ^ w));
}

TWordDictionary::TWordDictionary(std::uint64_t seed) : seed_(seed) { Clear(); }

void TWordDictionary::Clear() {
  slots_ = TLargeArray<TSlot>(kInitialSlots);
  mask_ = kInitialSlots - 1;
  size_ = 0;
  arena_.clear();
}

// The view points into arena_ and holds only until the next long word is added, which may move the
// array.
std::u16string_view TWordDictionary::ArenaWord(std::uint64_t offset) const {
  const char16_t* at = arena_.data() + offset;
  const std::size_t length = static_cast<std::size_t>(at[0]) | (static_cast<std::size_t>(at[1]) << 16);
  return {at + 2, length};
}

std::u16string_view TWordDictionary::SlotWord(const TSlot& slot, char16_t (&buffer)[kHeadUnits]) const {
  const std::size_t length = slot.lengthPlusOne - 1u;
  if (length > kHeadUnits) return ArenaWord(slot.head.words[kHeadWords - 1]);
  std::memcpy(buffer, &slot.head, sizeof buffer);
  return {buffer, length};
}

std::uint32_t TWordDictionary::FindOrAdd(std::u16string_view word, std::uint32_t hash) {
  const bool longWord = word.size() > kHeadUnits;
  THead head{};
  // The zeros behind a short word let whole heads be compared; a long word fills eight units and
  // leaves the last head word for its offset.
  std::memcpy(&head, word.data(), std::min(word.size(), longWord ? kHeadUnits - 4 : kHeadUnits) * sizeof(char16_t));
  const auto tag = static_cast<std::uint16_t>(hash >> 16);
  // A word of 70000 units is stored as 65535; ArenaWord then supplies the true length for the
  // comparison.
  const auto lengthPlusOne = static_cast<std::uint16_t>(std::min(word.size(), kLongLength - 1) + 1);
  std::uint64_t index = hash & mask_;
  for (;;) {
    const TSlot& slot = slots_[index];
    if (slot.lengthPlusOne == 0) break;
    if (slot.lengthPlusOne == lengthPlusOne && slot.tag == tag) {
      if (!longWord) {
        if (slot.head == head) return slot.number;
      } else if (slot.head.words[0] == head.words[0] && slot.head.words[1] == head.words[1] &&
                 ArenaWord(slot.head.words[kHeadWords - 1]) == word) {
        return slot.number;
      }
    }
    index = (index + 1) & mask_;
  }
  // A new word.
  if (longWord) {
    head.words[kHeadWords - 1] = arena_.size();
    arena_.push_back(static_cast<char16_t>(word.size() & 0xFFFF));
    arena_.push_back(static_cast<char16_t>(word.size() >> 16));
    arena_.insert(arena_.end(), word.begin(), word.end());
  }
  const auto number = static_cast<std::uint32_t>(size_);
  slots_[index] = TSlot{number, lengthPlusOne, tag, head};
  ++size_;
  // With 4096 slots the 3277th word triggers growth: 16385 > 16384.
  if (size_ * 5 > slots_.Size() * 4) Grow();
  return number;
}

void TWordDictionary::Grow() {
  TLargeArray<TSlot> grown(slots_.Size() * 2);
  mask_ = grown.Size() - 1;
  char16_t buffer[kHeadUnits];
  // Stored words are distinct, so each needs just the first empty slot, with no comparison.
  for (std::size_t old = 0; old < slots_.Size(); ++old) {
    const TSlot& slot = slots_[old];
    if (slot.lengthPlusOne == 0) continue;
    // The slot keeps only half of the hash: work it out again from the word.
    std::uint64_t index = Hash(SlotWord(slot, buffer)) & mask_;
    while (grown[index].lengthPlusOne != 0) index = (index + 1) & mask_;
    grown[index] = slot;
  }
  slots_ = std::move(grown);
}

}  // namespace lexaret
