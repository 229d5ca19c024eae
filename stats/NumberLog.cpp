#include "stats/NumberLog.h"

#include "platform/Error.h"

namespace lexaret {

TNumberLog::TNumberLog(std::u16string spillName, std::size_t memoryBytes)
    : spillName_(std::move(spillName)), memoryChunks_(memoryBytes / (kChunk * sizeof(std::uint32_t))) {}

TNumberLog::~TNumberLog() {
  const bool spilled = Spilled();
  spillIn_.reset();
  spill_.reset();
  if (spilled) RemoveFileQuietly(spillName_);
}

void TNumberLog::NextChunk() {
  if (current_ != nullptr) size_ += used_;
  used_ = 0;
  if (chunks_.size() < memoryChunks_) {
    chunks_.emplace_back(kChunk);
    current_ = chunks_.back().begin();
    return;
  }
  // Past the memory's bound: one chunk, written out each time it is full.
  if (spillChunk_.Size() == 0) {
    spillChunk_ = TLargeArray<std::uint32_t>(kChunk);
    spill_.emplace(spillName_);
  } else {
    spill_->Write(reinterpret_cast<const char*>(spillChunk_.begin()), kChunk * sizeof(std::uint32_t));
  }
  current_ = spillChunk_.begin();
}

void TNumberLog::Finish() {
  if (current_ == nullptr) return;  // no number at all
  if (spill_) {
    spill_->Write(reinterpret_cast<const char*>(spillChunk_.begin()), used_ * sizeof(std::uint32_t));
    spill_->Close();
    spill_.reset();
    spilled_ = true;
    lastChunkUsed_ = kChunk;  // every chunk in memory is full
  } else {
    lastChunkUsed_ = used_;
  }
  size_ += used_;
  used_ = kChunk;
  current_ = nullptr;
  readChunk_ = readAt_ = 0;
}

std::size_t TNumberLog::Next(const std::uint32_t*& numbers, std::size_t most) {
  while (readChunk_ < chunks_.size()) {
    const std::size_t inChunk = readChunk_ + 1 == chunks_.size() ? lastChunkUsed_ : kChunk;
    if (readAt_ < inChunk) {
      const std::size_t count = std::min(most, inChunk - readAt_);
      numbers = chunks_[readChunk_].begin() + readAt_;
      readAt_ += count;
      return count;
    }
    ++readChunk_;
    readAt_ = 0;
  }
  if (!spilled_) return 0;
  if (!spillIn_) spillIn_.emplace(spillName_, TInputKind::RegularFile);
  const std::size_t want = std::min(most, kChunk) * sizeof(std::uint32_t);
  std::size_t got = 0;
  char* into = reinterpret_cast<char*>(spillChunk_.begin());
  while (got < want) {
    const std::size_t read = spillIn_->Read(into + got, want - got);
    if (read == 0) break;
    got += read;
  }
  if (got % sizeof(std::uint32_t) != 0) throw TError::CannotRead(spillName_, "The file was cut short");
  numbers = spillChunk_.begin();
  return got / sizeof(std::uint32_t);
}

}  // namespace lexaret
