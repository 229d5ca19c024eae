// The hand-over between the two halves of the token road. The word
// numbering's thread reads, decodes, scans and looks every word up; it
// pushes the dense word numbers here, and a thread of the pipe's own hands
// them, in blocks and strictly in order, to the sink: the window. Both
// halves then work at once, on two cores; on one core they take turns, with
// the same results.
//
// A failure of the sink is sticky and travels back at once: the pipe's
// thread gives the sink nothing after the failing block, the pusher hears
// of it at its next block (Push throws it), and every Drain after it throws
// it again. So a window that fails at its first token stops the reading
// within a few blocks, and nothing is ever counted after a failure.
//
// One thread pushes and drains; the sink runs on the pipe's thread, and
// only between Drain calls may the pushing thread touch what the sink
// touches (Drain's return orders everything the sink did before it).
//
// A text's end travels in the blocks too, at its place among the numbers:
// the pipe's thread calls the end sink there, so the window takes each
// text's figures in order without the pusher waiting for it.
//
// For a short run the hand-overs cost more than the second core gives
// (each wakes a sleeping thread through the system): a pipe made with
// TPipeThread::kPusher has no thread, and the pusher hands each full block
// to the sinks itself, with the same order, results and failures.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/FunctionRef.h"

namespace lexaret {

enum class TPipeThread { kOwn, kPusher };

class TNumberPipe {
 public:
  using TSink = TFunctionRef<void(const std::uint32_t* numbers, std::size_t count)>;
  using TEndSink = TFunctionRef<void()>;

  explicit TNumberPipe(TSink sink, TEndSink textEnd = {}, TPipeThread thread = TPipeThread::kOwn);
  // Lets the sink finish what was pushed (a failure is not reported here),
  // then ends the thread.
  ~TNumberPipe();
  TNumberPipe(const TNumberPipe&) = delete;
  TNumberPipe& operator=(const TNumberPipe&) = delete;

  // Throws the sink's failure, if it failed before this block was handed over.
  void Push(std::uint32_t number) {
    filling_[count_] = number;
    if (++count_ == kBlock) Send();
  }
  // The same for `count` numbers in a row.
  void Push(const std::uint32_t* numbers, std::size_t count) {
    while (count > 0) {
      const std::size_t n = count < kBlock - count_ ? count : kBlock - count_;
      std::copy(numbers, numbers + n, filling_ + count_);
      count_ += n;
      numbers += n;
      count -= n;
      if (count_ == kBlock) Send();
    }
  }
  // The text ends after the numbers pushed so far: the end sink is called
  // once the sink has taken them, before the next ones. Throws as Push.
  void EndText() {
    endsFilling_[endCount_] = static_cast<std::uint32_t>(count_);
    if (++endCount_ == kEnds) Send();
  }
  // Returns once the sink has taken every number pushed so far; throws the
  // sink's failure if it failed at any time, at every call from then on.
  void Drain();
  // As Drain, but never throws: the failure, if any.
  std::exception_ptr DrainQuietly();

  static constexpr std::size_t kBlock = 32768;
  static constexpr std::size_t kBlocks = 4;
  static constexpr std::size_t kEnds = 1024;  // text ends a block holds at most

 private:
  // The filled part of the current block to the pipe's thread (none after
  // a failure); waits while every block is in flight.
  void HandOver(std::unique_lock<std::mutex>& lock);
  void Send();
  void Run();

  // Block `slot` to the sinks, its text ends at their places.
  void Deliver(std::size_t slot);
  // Without a thread: the filled part of the current block to the sinks
  // here (nothing after a failure); the failure, if any.
  std::exception_ptr DeliverHere();

  TSink sink_;
  TEndSink textEnd_;
  std::unique_ptr<std::uint32_t[]> blocks_[kBlocks];
  std::size_t counts_[kBlocks] = {};
  // Where in each block a text ends (numbers before it), in order; several
  // may share a place (empty texts).
  std::unique_ptr<std::uint32_t[]> ends_[kBlocks];
  std::size_t endCounts_[kBlocks] = {};
  std::uint32_t* filling_;  // blocks_[sent_ % kBlocks], the pusher's
  std::size_t count_ = 0;
  std::uint32_t* endsFilling_;  // ends_[sent_ % kBlocks], the pusher's
  std::size_t endCount_ = 0;

  std::mutex mutex_;
  std::condition_variable work_;   // the pipe's thread waits here
  std::condition_variable space_;  // the pusher waits here
  std::uint64_t sent_ = 0;         // blocks handed over
  std::uint64_t done_ = 0;         // blocks the sink has taken or skipped
  bool stop_ = false;
  std::exception_ptr failure_;     // set once, never cleared
  std::thread thread_;             // none with TPipeThread::kPusher
};

}  // namespace lexaret
