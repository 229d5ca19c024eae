#include "stats/WordDictionary.h"

#include <cstring>

namespace lexaret {
namespace {

constexpr std::size_t kInitialSlots = 1 << 12;

inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

// Eight bytes at a time: words are short, and this hash only has to spread
// them over the table, not resist an adversary.
inline std::uint32_t HashWord(std::u16string_view word) {
  const char* p = reinterpret_cast<const char*>(word.data());
  std::size_t bytes = word.size() * sizeof(char16_t);
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (bytes * 0xFF51AFD7ED558CCDull);
  while (bytes >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    p += 8;
    bytes -= 8;
  }
  if (bytes > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, bytes);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
  }
  return static_cast<std::uint32_t>(Mix(h));
}

}  // namespace

TWordDictionary::TWordDictionary() { Clear(); }

void TWordDictionary::Clear() {
  slots_.assign(kInitialSlots, 0);
  mask_ = kInitialSlots - 1;
  entries_.clear();
  keys_.clear();
}

std::uint32_t TWordDictionary::FindOrAdd(std::u16string_view word) {
  const std::uint32_t hash = HashWord(word);
  const std::uint64_t tag = static_cast<std::uint64_t>(hash) << 32;
  std::uint64_t slot = hash & mask_;
  for (;;) {
    std::uint64_t content = slots_[slot];
    if (content == 0) break;
    if ((content & 0xFFFFFFFF00000000ull) == tag) {
      std::uint32_t index = static_cast<std::uint32_t>(content) - 1;
      const TEntry& entry = entries_[index];
      if (entry.keyLength == word.size() &&
          std::memcmp(keys_.data() + entry.keyOffset, word.data(), word.size() * sizeof(char16_t)) == 0) {
        return index;
      }
    }
    slot = (slot + 1) & mask_;
  }
  // A new word.
  std::uint32_t index = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(TEntry{keys_.size(), static_cast<std::uint32_t>(word.size()), TCardinal{}});
  keys_.insert(keys_.end(), word.begin(), word.end());
  slots_[slot] = tag | (static_cast<std::uint64_t>(index) + 1);
  if (entries_.size() * 2 > slots_.size()) Grow();
  return index;
}

void TWordDictionary::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.size() * 2, 0);
  mask_ = slots_.size() - 1;
  for (std::uint64_t content : old) {
    if (content == 0) continue;
    std::uint64_t slot = (content >> 32) & mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = content;
  }
}

}  // namespace lexaret
