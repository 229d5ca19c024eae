/*
 * Passes numbers and text ends to the sinks in blocks, through a ring of slots: the pusher fills
 * one slot while the pipe's thread delivers those before it. The counters sent_ and done_, changed
 * under the mutex, tell which slots are in flight, so the blocks themselves are filled and
 * delivered outside the lock. Without a thread, slot 0 alone is filled and delivered in turn by
 * the caller.
 */
#include "run/NumberPipe.h"

namespace lexaret {

TNumberPipe::TNumberPipe(TSink sink, TEndSink textEnd, TPipeThread thread) : sink_(sink), textEnd_(textEnd) {
  const std::size_t blocks = thread == TPipeThread::kOwn ? kBlocks : 1;
  for (std::size_t k = 0; k < blocks; ++k) {
    blocks_[k].reset(new std::uint32_t[kBlock]);
    ends_[k].reset(new std::uint32_t[kEnds]);
  }
  filling_ = blocks_[0].get();
  endsFilling_ = ends_[0].get();
  if (thread == TPipeThread::kOwn) thread_ = std::thread(&TNumberPipe::Run, this);
}

TNumberPipe::~TNumberPipe() {
  DrainQuietly();
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void TNumberPipe::HandOver(std::unique_lock<std::mutex>& lock) {
  // After a failure nothing more reaches the sink: the block is dropped.
  if (!failure_ && (count_ > 0 || endCount_ > 0)) {
    counts_[sent_ % kBlocks] = count_;
    endCounts_[sent_ % kBlocks] = endCount_;
    ++sent_;
    work_.notify_one();
    // The next slot is free only once its former block is done: with sent_ at 5 and done_ at 1,
    // slot 1 still holds block 1, so the pusher waits until done_ is 2.
    space_.wait(lock, [&] { return sent_ - done_ < kBlocks; });
    filling_ = blocks_[sent_ % kBlocks].get();
    endsFilling_ = ends_[sent_ % kBlocks].get();
  }
  count_ = 0;
  endCount_ = 0;
}

std::exception_ptr TNumberPipe::DeliverHere() {
  if (!failure_ && (count_ > 0 || endCount_ > 0)) {
    counts_[0] = count_;
    endCounts_[0] = endCount_;
    try {
      Deliver(0);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  count_ = 0;
  endCount_ = 0;
  return failure_;
}

void TNumberPipe::Send() {
  if (!thread_.joinable()) {
    if (std::exception_ptr failure = DeliverHere()) std::rethrow_exception(failure);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  // Looked at after the wait, so a failure that came during it is thrown here too.
  if (failure_) std::rethrow_exception(failure_);
}

std::exception_ptr TNumberPipe::DrainQuietly() {
  if (!thread_.joinable()) return DeliverHere();
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  space_.wait(lock, [&] { return done_ == sent_; });
  return failure_;
}

void TNumberPipe::Drain() {
  if (std::exception_ptr failure = DrainQuietly()) std::rethrow_exception(failure);
}

void TNumberPipe::Deliver(std::size_t slot) {
  const std::uint32_t* numbers = blocks_[slot].get();
  std::size_t begin = 0;
  // With 5 numbers and ends at 2 and 2, the sink gets 2 numbers, textEnd_ is called twice, then
  // the sink gets the last 3.
  for (std::size_t k = 0; k < endCounts_[slot]; ++k) {
    const std::size_t end = ends_[slot][k];
    if (end > begin) sink_(numbers + begin, end - begin);
    begin = end;
    textEnd_();
  }
  if (counts_[slot] > begin) sink_(numbers + begin, counts_[slot] - begin);
}

void TNumberPipe::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return sent_ > done_ || stop_; });
    if (sent_ == done_) return;  // stopping, and nothing left
    const std::size_t slot = done_ % kBlocks;
    const bool failed = failure_ != nullptr;
    lock.unlock();
    std::exception_ptr failure;
    if (!failed) {
      try {
        Deliver(slot);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure) failure_ = failure;
    // Failed and skipped blocks count as well, or the waits in HandOver and DrainQuietly would
    // never end.
    ++done_;
    space_.notify_one();
  }
}

}  // namespace lexaret
