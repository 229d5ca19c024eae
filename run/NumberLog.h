// The word numbers of the first pass, in order, so that the second pass
// replays them instead of reading, decoding, scanning and looking up every
// text again. Each number takes 1 to 5 bytes, 7 bits a byte (a number below
// 128 one byte, below 16,384 two): the words that come first in a text are
// its most frequent, so most tokens take one or two. They stay in memory up
// to a bound and go to a scratch file beyond it: a file without a name, in
// the results' folder, which nothing else can reach or change between the
// passes and which goes with the log, or with the process however it ends.
//
// One thread at a time: the tokenizer's while it adds, the run's while it
// reads back.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/LargeMemory.h"

namespace lexaret {

namespace detail {

// A number's bytes: 7 bits each, lowest first, the top bit set on every
// byte but the last. Written and read 8 bytes at a time, without a branch
// on the length; the bytes past the number's are overwritten by the next.
inline std::size_t PutNumber(std::uint8_t* at, std::uint32_t number) {
  const std::uint64_t n = number;
  const auto length = static_cast<std::size_t>(std::bit_width(number | 1u) + 6) / 7;
  std::uint64_t bytes = (n & 0x7F) | ((n & 0x3F80) << 1) | ((n & 0x1FC000) << 2) | ((n & 0xFE00000) << 3) |
                        ((n & 0xF0000000) << 4);
  bytes |= 0x0000008080808080ull & ((std::uint64_t{1} << (8 * (length - 1))) - 1);
  std::memcpy(at, &bytes, 8);
  return length;
}

// Reads the number at `at` (8 bytes readable); returns its length.
inline std::size_t TakeNumber(const std::uint8_t* at, std::uint32_t& number) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  // The first byte without its top bit ends the number; the fifth ends it
  // whatever it holds.
  const std::uint64_t ends = (~bytes & 0x0000008080808080ull) | (std::uint64_t{1} << 39);
  const auto length = static_cast<std::size_t>(std::countr_zero(ends) / 8 + 1);
  bytes &= (std::uint64_t{1} << (8 * length)) - 1;
  number = static_cast<std::uint32_t>((bytes & 0x7F) | ((bytes >> 1) & 0x3F80) | ((bytes >> 2) & 0x1FC000) |
                                      ((bytes >> 3) & 0xFE00000) | ((bytes >> 4) & 0xF0000000));
  return length;
}

}  // namespace detail

class TNumberLog {
 public:
  // Bytes past `memoryBytes` (at least one chunk is kept in memory) go to a
  // scratch file in `spillFolder`, created when the first of them comes.
  explicit TNumberLog(std::u16string spillFolder, std::size_t memoryBytes = std::size_t{256} << 20);
  TNumberLog(const TNumberLog&) = delete;
  TNumberLog& operator=(const TNumberLog&) = delete;

  void Add(std::uint32_t number) {
    if (used_ > kChunkBytes - 2 * kAccessBytes) NextChunk();
    used_ += detail::PutNumber(current_ + used_, number);
    ++size_;
  }
  // Every number added: reading starts at the first. Throws the file's
  // write error.
  void Finish();
  // The next numbers, at most `most` of them, at `numbers`; 0 at the end.
  // Throws the scratch file's read error.
  std::size_t Next(const std::uint32_t*& numbers, std::size_t most);
  std::uint64_t Size() const { return size_; }
  // The bytes the numbers take.
  std::uint64_t Bytes() const { return bytes_ + (current_ != nullptr ? used_ : 0); }
  bool Spilled() const { return spill_.has_value(); }
  const std::u16string& SpillFolder() const { return spillFolder_; }

  static constexpr std::size_t kChunkBytes = std::size_t{4} << 20;
  // The bytes a number is written and read with (it takes 1 to 5 of them).
  static constexpr std::size_t kAccessBytes = 8;
  static constexpr std::size_t kBatch = std::size_t{1} << 16;  // numbers a Next gives at most

 private:
  void NextChunk();
  // Decodes from [readAt_, readEnd_) of `bytes` into decoded_, at most
  // `most` numbers; `complete`: nothing follows readEnd_.
  std::size_t Decode(const std::uint8_t* bytes, std::size_t most, bool complete);
  // Reads more of the scratch file after what is left in spillChunk_;
  // sets spillEnded_ at its end.
  void ReadSpill();

  std::u16string spillFolder_;
  std::size_t memoryChunks_;
  // Large pages where the system has them: a page fault per 4 KB of
  // numbers would cost more than writing them.
  std::vector<TLargeArray<std::uint8_t>> chunks_;  // in memory, in order
  std::vector<std::size_t> chunkUsed_;             // the bytes of each
  TLargeArray<std::uint8_t> spillChunk_;           // filled, written out, filled again
  std::uint8_t* current_ = nullptr;
  std::size_t used_ = kChunkBytes;  // bytes in current_
  std::uint64_t size_ = 0;          // numbers added
  std::uint64_t bytes_ = 0;         // bytes of the chunks before current_
  std::optional<TScratchFile> spill_;
  // Reading back.
  std::vector<std::uint32_t> decoded_;
  std::size_t readChunk_ = 0, readAt_ = 0, readEnd_ = 0;
  std::uint64_t spillRead_ = 0;  // bytes of the scratch file read so far
  bool spillEnded_ = false;
};

}  // namespace lexaret
