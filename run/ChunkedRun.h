// A run in memory whose windows are handed out in chunks of a fixed number
// of rows while it goes on, for corpora whose series would not fit in
// memory: the run (on a thread of its own) waits while two chunks are
// waiting to be taken, so memory stays at a few chunks however long the
// text. The rows are those of RunInMemory, chunk after chunk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "run/MemoryRun.h"

namespace lexaret {

// One chunk: the window records with their text and pass.
struct TWindowChunk {
  std::unique_ptr<TArraysSink> windows;
  TColumn<std::uint32_t> text;
  TColumn<std::uint8_t> pass;
};

class TChunkedRun {
 public:
  // Starts the run. `rows` >= 1.
  TChunkedRun(const TRunSettings& settings, std::vector<TMemoryInput> inputs, std::size_t rows, bool bothPasses);
  // Stops the run if it is still going and waits for its thread.
  ~TChunkedRun();
  TChunkedRun(const TChunkedRun&) = delete;
  TChunkedRun& operator=(const TChunkedRun&) = delete;

  enum class TNext { kChunk, kEnd, kNotYet };
  // The next chunk into `chunk`, waiting at most `milliseconds`: kNotYet
  // when none came meanwhile, kEnd after the last. Throws the run's failure
  // once the chunks before it are taken.
  TNext Next(TWindowChunk& chunk, int milliseconds);
  // Asks the run to stop; Next then ends with TError::Stopped.
  void Stop();
  std::uint64_t TokensDone() const { return tokens_.load(std::memory_order_relaxed); }

 private:
  class TSink;
  void Run(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs, bool bothPasses);
  // From the run's thread: a full chunk (or the last) to the queue, waiting
  // while it is full; false once stopped.
  bool Hand(TWindowChunk chunk);

  const std::size_t rows_;
  TStopFlag stop_{false};
  std::atomic<std::uint64_t> tokens_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TWindowChunk> ready_;
  bool finished_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace lexaret
