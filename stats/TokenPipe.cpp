/*
 * Passes numbers in blocks from the filling thread to a sink on a second thread, through a ring of
 * kBlocks buffers. sent_ - done_ is the number of blocks still in work. A failure of the sink is
 * kept until Drain throws it.
 */
#include "stats/TokenPipe.h"

namespace lexaret {

TTokenPipe::TTokenPipe(TSink sink) : sink_(sink) {
  for (auto& block : blocks_) block.reset(new std::uint32_t[kBlock]);
  filling_ = blocks_[0].get();
  thread_ = std::thread(&TTokenPipe::Run, this);
}

TTokenPipe::~TTokenPipe() {
  try {
    Drain();
  } catch (...) {
    // The object goes away; whoever wanted the failure has drained before.
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void TTokenPipe::Send() {
  std::unique_lock<std::mutex> lock(mutex_);
  counts_[sent_ % kBlocks] = count_;
  ++sent_;
  work_.notify_one();
  // With kBlocks blocks unfinished, the next slot is the one the sink may still be reading, so
  // filling waits.
  space_.wait(lock, [&] { return sent_ - done_ < kBlocks; });
  filling_ = blocks_[sent_ % kBlocks].get();
  count_ = 0;
}

void TTokenPipe::Drain() {
  if (count_ > 0) Send();
  std::unique_lock<std::mutex> lock(mutex_);
  space_.wait(lock, [&] { return done_ == sent_; });
  if (failure_) {
    std::exception_ptr failure = std::move(failure_);
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
}

void TTokenPipe::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return sent_ > done_ || stop_; });
    if (sent_ == done_) return;  // stopping, and nothing left
    const std::size_t slot = done_ % kBlocks;
    const bool failed = failure_ != nullptr;
    lock.unlock();
    std::exception_ptr failure;
    // After a failure, blocks are counted but not sunk, so Send and Drain still return.
    if (!failed) {
      try {
        sink_(blocks_[slot].get(), counts_[slot]);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    // Stored before done_ rises, under the same lock, so a Drain woken by the last block finds it.
    if (failure) failure_ = failure;
    ++done_;
    space_.notify_one();
  }
}

}  // namespace lexaret
