/*
 * Gives waiting words their dictionary numbers a batch at a time and hands these on: into a part's
 * lists when one is set, otherwise to the pipe, and to the log if there is one. The count of
 * tokens handed on times the stop checks and progress reports of the pipe's road; the part's road
 * makes none.
 */
#include "run/WordNumbering.h"

#include <algorithm>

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
  if (part_ != nullptr) {
    for (std::size_t k = 0; k < count; ++k) {
      const TPending& pending = pending_[k];
      // A key held in its slot is compared by its head alone, so an empty view will do; other
      // words are views into texts_, which must stay untouched until the loop ends.
      const std::size_t length = pending.key.lengthPlusOne - 1u;
      NumberInPart(pending.key.inSlot ? std::u16string_view() : std::u16string_view(texts_.data() + pending.textAt, length),
                   pending.key);
    }
    texts_.clear();
    tokens_ += count;
    return;
  }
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
    // The tokens are counted only after the push, so a failed batch never enters the count.
    pipe_->Push(numbers, count);
  } catch (...) {
    texts_.clear();
    throw;
  }
  const std::uint64_t before = tokens_;
  tokens_ += count;
  CheckAfter(before);
}

void TWordNumbering::NumberInPart(std::u16string_view word, const TWordDictionary::TKey& key) {
  const std::size_t known = Dictionary.Size();
  const std::uint32_t number = Dictionary.FindOrAdd(word, key);
  part_->numbers.push_back(number);
  // A new word gets the size from before the look-up: with 5 words known, 5 means new and 0 to 4
  // mean seen.
  if (number == known) {
    part_->newKeys.push_back(key);
    // Stored for in-slot words too, though they add no units, to keep newTextAt parallel to
    // newKeys.
    part_->newTextAt.push_back(static_cast<std::uint32_t>(part_->newTexts.size()));
    if (!key.inSlot) part_->newTexts.insert(part_->newTexts.end(), word.begin(), word.end());
  }
}

void TWordNumbering::PushInSlices(const std::uint32_t* numbers, std::size_t count, TNumberLog* log) {
  while (count > 0) {
    // The distance to the next multiple of kCheckEvery, a power of two as the mask needs. It is
    // never 0, so the loop advances, and no slice runs past a check.
    const std::uint64_t toCheck = kCheckEvery - (tokens_ & (kCheckEvery - 1));
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, toCheck));
    if (log != nullptr) {
      for (std::size_t k = 0; k < n; ++k) log->Add(numbers[k]);
    }
    pipe_->Push(numbers, n);
    const std::uint64_t before = tokens_;
    tokens_ += n;
    CheckAfter(before);
    numbers += n;
    count -= n;
  }
}

void TWordNumbering::CheckStopAndReport(std::uint64_t before) {
  if (StopAsked(stop_)) throw TError::Stopped();
  // Reports when the count enters another block of 1,048,576 tokens; crossing several at once
  // gives one report.
  if ((tokens_ >> 20) != (before >> 20)) progress_(tokens_);
}

// Waiting words are dropped unnumbered, and numbering starts again at 0.
void TWordNumbering::Clear() {
  pendingCount_ = 0;
  texts_.clear();
  Dictionary.Clear();
  tokens_ = 0;
}

}  // namespace lexaret
