// How many windows had each pair of counts (V with V1 or V2): the
// per-file means of the measures of such a pair then evaluate each pair
// once at the file's end, however many windows had it, instead of every
// window. V moves by one a window, so a file usually has few distinct
// pairs; the table holds kMostPairs at most (3 MB), and once it is full
// the windows are left to the caller.
#pragma once

#include <cstdint>
#include <vector>

namespace lexaret {

class TPairCounts {
 public:
  struct TEntry {
    std::uint64_t first = 0, second = 0;
    std::uint64_t windows = 0;  // 0: an empty slot
  };

  static constexpr std::size_t kMostPairs = std::size_t{1} << 16;

  // Counts a window with the pair; false, counting nothing, once the table
  // is full: a file of so many pairs has windows of ever new pairs, and
  // looking for a pair in a table out of the cache would cost more than
  // the caller's sum.
  bool Add(std::uint64_t first, std::uint64_t second) {
    if (used_ == kMostPairs) return false;
    if (slots_.empty()) slots_.resize(kInitialSlots);
    const std::size_t mask = slots_.size() - 1;
    std::size_t index = Slot(first, second) & mask;
    for (;;) {
      TEntry& entry = slots_[index];
      if (entry.windows == 0) break;
      if (entry.first == first && entry.second == second) {
        ++entry.windows;
        return true;
      }
      index = (index + 1) & mask;
    }
    slots_[index] = {first, second, 1};
    if (++used_ * 2 > slots_.size()) Grow();
    return true;
  }
  // Every pair with its windows, in no particular order (empty slots have
  // none).
  const std::vector<TEntry>& Entries() const { return slots_; }
  void Clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  static constexpr std::size_t kInitialSlots = 256;
  static std::size_t Slot(std::uint64_t first, std::uint64_t second) {
    std::uint64_t h = first * 0x9E3779B97F4A7C15ull ^ second;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  void Grow() {
    std::vector<TEntry> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const TEntry& entry : old) {
      if (entry.windows == 0) continue;
      std::size_t index = Slot(entry.first, entry.second) & mask;
      while (slots_[index].windows != 0) index = (index + 1) & mask;
      slots_[index] = entry;
    }
  }

  std::vector<TEntry> slots_;
  std::size_t used_ = 0;
};

}  // namespace lexaret
