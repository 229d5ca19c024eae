#include "run/WordDictionary.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace lexaret {
namespace {

constexpr std::size_t kInitialSlots = 1 << 12;

}  // namespace

std::uint64_t TWordDictionary::RandomSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// One step of a lane of the long-word hash (xxHash64's round): a
// multiplication whose result feeds only its own lane.
inline std::uint64_t LaneRound(std::uint64_t lane, std::uint64_t w) {
  lane += w * 0xC2B2AE3D27D4EB4Full;
  lane = (lane << 31) | (lane >> 33);
  return lane * 0x9E3779B185EBCA87ull;
}


// Words are short: a narrow one is hashed from its slot's bytes; any other
// up to sixteen bytes is read as at most two (overlapping) 64-bit loads,
// without a loop. The seed enters the state before the first word bits, so
// that which words share a slot cannot be known without it.
std::uint32_t TWordDictionary::Hash(std::u16string_view word, std::uint64_t seed) {
  std::uint64_t head;
  if (NarrowHead(word, head)) return NarrowHash(head, word.size(), seed);
  const char* p = reinterpret_cast<const char*>(word.data());
  std::size_t bytes = word.size() * sizeof(char16_t);
  std::uint64_t h = seed ^ (bytes * 0x9E3779B97F4A7C15ull);
  if (bytes > 32) {
    // Long words (the lines of the lines format) go 32 bytes a step in four
    // lanes, whose multiplications overlap instead of waiting on each
    // other; the lanes are then mixed into the state one by one.
    std::uint64_t lanes[4] = {h, h ^ 0x60BEE2BEE120FC15ull, h ^ 0xA3B195354A39B70Dull, h ^ 0x1B03738712FAD5C9ull};
    while (bytes > 32) {
      for (int k = 0; k < 4; ++k) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * k, 8);
        lanes[k] = LaneRound(lanes[k], w);
      }
      p += 32;
      bytes -= 32;
    }
    for (std::uint64_t lane : lanes) h = Mix(h ^ lane);
  }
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
  arena_.Clear();
}

std::uint64_t TWordDictionary::TArena::Add(std::u16string_view word, std::uint32_t hash) {
  char16_t any = 0;
  for (char16_t unit : word) any |= unit;
  const bool narrow = any < 256;
  const std::size_t bytes = 8 + word.size() * (narrow ? 1 : 2);
  const std::size_t padded = (bytes + 7) & ~std::size_t{7};
  if (padded > kChunkBytes - used_) {
    // A new chunk; a word longer than a chunk gets one of its own size.
    chunks_.emplace_back(new char[std::max(padded, kChunkBytes)]);
    used_ = 0;
  }
  char* at = chunks_.back().get() + used_;
  const std::uint32_t lengthAndForm = static_cast<std::uint32_t>(word.size()) | (narrow ? kNarrowBit : 0);
  std::memcpy(at, &hash, 4);
  std::memcpy(at + 4, &lengthAndForm, 4);
  if (narrow) {
    for (std::size_t k = 0; k < word.size(); ++k) at[8 + k] = static_cast<char>(word[k]);
  } else {
    std::memcpy(at + 8, word.data(), word.size() * 2);
  }
  const std::uint64_t place = (static_cast<std::uint64_t>(chunks_.size() - 1) << kChunkBits) | used_;
  used_ = padded > kChunkBytes ? kChunkBytes : used_ + padded;  // a chunk of its own is full
  return place;
}

bool TWordDictionary::TArena::Equals(std::uint64_t place, std::u16string_view word) const {
  const char* at = At(place);
  std::uint32_t lengthAndForm;
  std::memcpy(&lengthAndForm, at + 4, 4);
  if ((lengthAndForm & ~kNarrowBit) != word.size()) return false;
  if ((lengthAndForm & kNarrowBit) == 0) return std::memcmp(at + 8, word.data(), word.size() * 2) == 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(at + 8);
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (bytes[k] != word[k]) return false;
  }
  return true;
}

std::uint32_t TWordDictionary::TArena::HashAt(std::uint64_t place) const {
  std::uint32_t hash;
  std::memcpy(&hash, At(place), 4);
  return hash;
}

void TWordDictionary::TArena::Clear() {
  chunks_.clear();
  used_ = kChunkBytes;
}

std::u16string_view TWordDictionary::SlotWord(const TSlot& slot, char16_t (&buffer)[kNarrowUnits]) const {
  const std::size_t length = slot.lengthPlusOne - 1u;
  if (slot.tagAndForm & kNarrow) {
    for (std::size_t k = 0; k < length; ++k) buffer[k] = static_cast<char16_t>((slot.head >> (8 * k)) & 0xFF);
  } else {
    std::memcpy(buffer, &slot.head, kWideUnits * sizeof(char16_t));
  }
  return {buffer, length};
}

std::uint32_t TWordDictionary::FindOrAdd(std::u16string_view word, const TKey& key) {
  const std::uint16_t tagAndForm = key.tagAndForm, lengthPlusOne = key.lengthPlusOne;
  const bool inSlot = key.inSlot;
  std::uint64_t head = key.head;
  const std::uint32_t hash = key.hash;
  std::uint64_t index = hash & mask_;
  for (;;) {
    const TSlot& slot = slots_[index];
    if (slot.lengthPlusOne == 0) break;
    if (slot.lengthPlusOne == lengthPlusOne && slot.tagAndForm == tagAndForm) {
      if (inSlot) {
        if (slot.head == head) return slot.number;
      } else if (arena_.Equals(slot.head, word)) {
        return slot.number;
      }
    }
    index = (index + 1) & mask_;
  }
  // A new word.
  if (!inSlot) head = arena_.Add(word, hash);
  const auto number = static_cast<std::uint32_t>(size_);
  slots_[index] = TSlot{number, lengthPlusOne, tagAndForm, head};
  ++size_;
  if (size_ * 5 > slots_.Size() * 4) Grow();
  return number;
}

void TWordDictionary::Grow() {
  TLargeArray<TSlot> grown(slots_.Size() * 2);
  mask_ = grown.Size() - 1;
  char16_t buffer[kNarrowUnits];
  for (std::size_t old = 0; old < slots_.Size(); ++old) {
    const TSlot& slot = slots_[old];
    if (slot.lengthPlusOne == 0) continue;
    // The slot keeps only part of the hash: the arena keeps it whole, and a
    // word in its slot is short to hash again (a narrow one from the very
    // bytes its hash was made of).
    std::uint32_t hash;
    if (slot.tagAndForm & kNarrow) {
      hash = NarrowHash(slot.head, slot.lengthPlusOne - 1u, seed_);
    } else {
      hash = InSlot(slot) ? Hash(SlotWord(slot, buffer)) : arena_.HashAt(slot.head);
    }
    std::uint64_t index = hash & mask_;
    while (grown[index].lengthPlusOne != 0) index = (index + 1) & mask_;
    grown[index] = slot;
  }
  slots_ = std::move(grown);
}

}  // namespace lexaret
