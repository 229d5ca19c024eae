#include "run/WordNumbering.h"

#include "platform/Error.h"

namespace lexaret {

void TWordNumbering::Flush() {
  if (pendingCount_ == 0) return;
  const std::size_t count = pendingCount_;
  // A failure (the window's, from the pipe) ends the run: what is left of
  // the batch goes with it.
  pendingCount_ = 0;
  try {
    for (std::size_t k = 0; k < count; ++k) {
      const TPending& pending = pending_[k];
      const std::size_t length = pending.key.lengthPlusOne - 1u;
      const std::u16string_view word =
          pending.key.inSlot ? std::u16string_view() : std::u16string_view(texts_.data() + pending.textAt, length);
      Resolve(Dictionary.FindOrAdd(word, pending.key));
    }
  } catch (...) {
    texts_.clear();
    throw;
  }
  texts_.clear();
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
