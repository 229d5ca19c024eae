// The word numbers of the first pass, in order, so that the second pass
// replays them instead of reading, decoding, scanning and looking up every
// text again: 4 bytes a token, in memory up to a bound and in a file of its
// own beyond it. The file (STEM.lexaret-numbers, beside the results) is
// removed when the log goes, whatever ended the run; a run killed meanwhile
// leaves it under that name, and the next run on the stem removes it.
//
// One thread at a time: the tokenizer's while it adds, the run's while it
// reads back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/LargeMemory.h"

namespace lexaret {

inline constexpr char16_t kNumbersSuffix[] = u".lexaret-numbers";

class TNumberLog {
 public:
  // Numbers past `memoryBytes` go to the file `spillName`, created when the
  // first of them comes.
  explicit TNumberLog(std::u16string spillName, std::size_t memoryBytes = std::size_t{256} << 20);
  ~TNumberLog();
  TNumberLog(const TNumberLog&) = delete;
  TNumberLog& operator=(const TNumberLog&) = delete;

  void Add(std::uint32_t number) {
    if (used_ == kChunk) NextChunk();
    current_[used_++] = number;
  }
  // Every number added: reading starts at the first. Throws the file's
  // write error.
  void Finish();
  // The next numbers, at most `most` of them, at `numbers`; 0 at the end.
  // Throws the file's read error.
  std::size_t Next(const std::uint32_t*& numbers, std::size_t most);
  std::uint64_t Size() const { return size_; }
  const std::u16string& SpillName() const { return spillName_; }
  bool Spilled() const { return spill_.has_value() || spilled_; }

  static constexpr std::size_t kChunk = std::size_t{1} << 20;  // numbers, 4 MB

 private:
  void NextChunk();

  std::u16string spillName_;
  std::size_t memoryChunks_;
  // Large pages where the system has them: a page fault per 4 KB of
  // numbers would cost more than writing them.
  std::vector<TLargeArray<std::uint32_t>> chunks_;  // in memory, in order
  TLargeArray<std::uint32_t> spillChunk_;           // filled, written out, filled again
  std::uint32_t* current_ = nullptr;
  std::size_t used_ = kChunk;  // in current_
  std::uint64_t size_ = 0;     // numbers added before current_
  std::optional<TOutputFile> spill_;
  bool spilled_ = false;
  // Reading back.
  std::size_t lastChunkUsed_ = 0;  // numbers in the last chunk in memory
  std::size_t readChunk_ = 0, readAt_ = 0;
  std::optional<TInputFile> spillIn_;
};

}  // namespace lexaret
