#include "run/NumberPipe.h"

namespace lexaret {

TNumberPipe::TNumberPipe(TSink sink) : sink_(sink) {
  for (auto& block : blocks_) block.reset(new std::uint32_t[kBlock]);
  filling_ = blocks_[0].get();
  thread_ = std::thread(&TNumberPipe::Run, this);
}

TNumberPipe::~TNumberPipe() {
  DrainQuietly();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void TNumberPipe::HandOver(std::unique_lock<std::mutex>& lock) {
  // After a failure nothing more reaches the sink: the block is dropped.
  if (!failure_ && count_ > 0) {
    counts_[sent_ % kBlocks] = count_;
    ++sent_;
    work_.notify_one();
    space_.wait(lock, [&] { return sent_ - done_ < kBlocks; });
    filling_ = blocks_[sent_ % kBlocks].get();
  }
  count_ = 0;
}

void TNumberPipe::Send() {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  if (failure_) std::rethrow_exception(failure_);
}

std::exception_ptr TNumberPipe::DrainQuietly() {
  std::unique_lock<std::mutex> lock(mutex_);
  HandOver(lock);
  space_.wait(lock, [&] { return done_ == sent_; });
  return failure_;
}

void TNumberPipe::Drain() {
  if (std::exception_ptr failure = DrainQuietly()) std::rethrow_exception(failure);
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
        sink_(blocks_[slot].get(), counts_[slot]);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure) failure_ = failure;
    ++done_;
    space_.notify_one();
  }
}

}  // namespace lexaret
