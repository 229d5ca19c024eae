#include "run/WordNumbering.h"

#include "platform/Error.h"

namespace lexaret {

void TWordNumbering::Flush() {
  if (pendingCount_ == 0) return;
  const std::size_t count = pendingCount_;
  // A failure (the window's, from the pipe) ends the run: what is left of
  // the batch goes with it.
  pendingCount_ = 0;
  // The batch's numbers first, then into the pipe together: the look-ups
  // run back to back, and the pipe's block is filled in one go.
  std::uint32_t numbers[kBatch];
  try {
    for (std::size_t k = 0; k < count; ++k) {
      const TPending& pending = pending_[k];
      const std::size_t length = pending.key.lengthPlusOne - 1u;
      const std::u16string_view word =
          pending.key.inSlot ? std::u16string_view() : std::u16string_view(texts_.data() + pending.textAt, length);
      numbers[k] = Dictionary.FindOrAdd(word, pending.key);
    }
    texts_.clear();
    if (log_ != nullptr) {
      for (std::size_t k = 0; k < count; ++k) log_->Add(numbers[k]);
    }
    pipe_.Push(numbers, count);
  } catch (...) {
    texts_.clear();
    throw;
  }
  const std::uint64_t before = tokens_;
  tokens_ += count;
  CheckAfter(before);
}

void TWordNumbering::CheckStopAndReport(std::uint64_t before) {
  if (StopAsked(stop_)) throw TError::Stopped();
  if ((tokens_ >> 20) != (before >> 20)) progress_(tokens_);
}

void TWordNumbering::Clear() {
  pendingCount_ = 0;
  texts_.clear();
  Dictionary.Clear();
  tokens_ = 0;
}

}  // namespace lexaret
