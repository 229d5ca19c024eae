#include "run/NumberLog.h"

#include <algorithm>

#include "platform/Error.h"

namespace lexaret {

TNumberLog::TNumberLog(std::u16string spillFolder, std::size_t memoryBytes)
    : spillFolder_(std::move(spillFolder)), memoryChunks_(std::max<std::size_t>(1, memoryBytes / kChunkBytes)) {}

void TNumberLog::NextChunk() {
  if (current_ != nullptr) {
    bytes_ += used_;
    if (spill_) {
      spill_->Write(reinterpret_cast<const char*>(current_), used_);
    } else {
      chunkUsed_.push_back(used_);
    }
  }
  used_ = 0;
  // A chunk keeps its last bytes free for the eight a number is written
  // with and the eight it is read with: the chunks stay a whole number of
  // large pages.
  if (!spill_ && chunks_.size() < memoryChunks_) {
    chunks_.emplace_back(kChunkBytes);
    current_ = chunks_.back().begin();
    return;
  }
  // Past the memory's bound: one chunk, written out each time it is full.
  if (!spill_) {
    spillChunk_ = TLargeArray<std::uint8_t>(kChunkBytes);
    spill_.emplace(spillFolder_);
  }
  current_ = spillChunk_.begin();
}

void TNumberLog::Finish() {
  if (current_ == nullptr) return;  // no number at all
  bytes_ += used_;
  if (spill_) {
    spill_->Write(reinterpret_cast<const char*>(current_), used_);
  } else {
    chunkUsed_.push_back(used_);
  }
  used_ = kChunkBytes;
  current_ = nullptr;
  readChunk_ = readAt_ = readEnd_ = 0;
  spillRead_ = 0;
  spillEnded_ = false;
}

std::size_t TNumberLog::Decode(const std::uint8_t* bytes, std::size_t most, bool complete) {
  // Short of the end of what is there, only numbers whose five bytes are
  // all there: the rest of one cut by a read comes with the next.
  const std::size_t stop = complete ? readEnd_ : (readEnd_ > 4 ? readEnd_ - 4 : 0);
  std::size_t count = 0;
  while (count < most && readAt_ < stop) {
    std::uint32_t number;
    const std::size_t length = detail::TakeNumber(bytes + readAt_, number);
    if (readAt_ + length > readEnd_) break;  // cut short
    decoded_[count++] = number;
    readAt_ += length;
  }
  return count;
}

void TNumberLog::ReadSpill() {
  std::uint8_t* buffer = spillChunk_.begin();
  const std::size_t left = readEnd_ - readAt_;
  std::memmove(buffer, buffer + readAt_, left);
  readAt_ = 0;
  readEnd_ = left;
  const std::size_t room = kChunkBytes - kAccessBytes;  // the last bytes only read ahead
  const std::size_t read = spill_->ReadAt(spillRead_, reinterpret_cast<char*>(buffer) + readEnd_, room - readEnd_);
  spillRead_ += read;
  readEnd_ += read;
  spillEnded_ = spillRead_ == spill_->Size();
}

std::size_t TNumberLog::Next(const std::uint32_t*& numbers, std::size_t most) {
  most = std::min(most, kBatch);
  if (most == 0) return 0;
  if (decoded_.empty()) decoded_.resize(kBatch);
  numbers = decoded_.data();
  while (readChunk_ < chunks_.size()) {
    readEnd_ = chunkUsed_[readChunk_];
    const std::size_t got = Decode(chunks_[readChunk_].begin(), most, true);
    if (got > 0) return got;
    ++readChunk_;
    readAt_ = readEnd_ = 0;
  }
  if (!spill_) return 0;
  for (;;) {
    const std::size_t got = Decode(spillChunk_.begin(), most, spillEnded_);
    if (got > 0) return got;
    if (spillEnded_) {
      // Only this log writes the file: a number cut at its end is a fault.
      if (readAt_ < readEnd_) throw TError::CannotKeepNumbers(spillFolder_, "The word numbers end inside a number");
      return 0;
    }
    ReadSpill();
  }
}

}  // namespace lexaret
