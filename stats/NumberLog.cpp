#include "stats/NumberLog.h"

#include <algorithm>

#include "platform/Error.h"

namespace lexaret {

TNumberLog::TNumberLog(std::u16string spillName, std::size_t memoryBytes)
    : spillName_(std::move(spillName)), memoryChunks_(memoryBytes / kChunkBytes) {}

TNumberLog::~TNumberLog() {
  const bool spilled = Spilled();
  spillIn_.reset();
  spill_.reset();
  if (spilled) RemoveFileQuietly(spillName_);
}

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
    spill_.emplace(spillName_);
  }
  current_ = spillChunk_.begin();
}

void TNumberLog::Finish() {
  if (current_ == nullptr) return;  // no number at all
  bytes_ += used_;
  if (spill_) {
    spill_->Write(reinterpret_cast<const char*>(current_), used_);
    spill_->Close();
    spill_.reset();
    spilled_ = true;
  } else {
    chunkUsed_.push_back(used_);
  }
  used_ = kChunkBytes;
  current_ = nullptr;
  readChunk_ = readAt_ = readEnd_ = 0;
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
  const std::size_t room = kChunkBytes - kLongest;  // the last bytes only read ahead
  while (readEnd_ < room) {
    const std::size_t read = spillIn_->Read(reinterpret_cast<char*>(buffer) + readEnd_, room - readEnd_);
    if (read == 0) {
      spillEnded_ = true;
      return;
    }
    readEnd_ += read;
  }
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
  if (!spilled_) return 0;
  if (!spillIn_) {
    spillIn_.emplace(spillName_, TInputKind::RegularFile);
    readAt_ = readEnd_ = 0;
    spillEnded_ = false;
  }
  for (;;) {
    const std::size_t got = Decode(spillChunk_.begin(), most, spillEnded_);
    if (got > 0) return got;
    if (spillEnded_) {
      if (readAt_ < readEnd_) throw TError::CannotRead(spillName_, "The file was cut short");
      return 0;
    }
    ReadSpill();
  }
}

}  // namespace lexaret
