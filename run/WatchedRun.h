// A computation on a thread of its own while the calling thread keeps an
// eye on it: the front ends' way to let their user stop a long call (Ctrl+C
// in Python, R's interrupt) and see its progress, without the computation
// knowing of either. The calling thread calls `tick` every `period` while
// the computation runs; a tick that returns false, or throws, sets the
// stop flag, waits for the computation to end, and then returns false or
// throws what it threw. The computation's own failure is thrown once it
// has ended.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/Stop.h"

namespace lexaret {

// `compute(stop)` gives the result; `tick()` returns whether to go on.
// Returns nothing when a tick asked to stop.
template <class TResult, class TCompute, class TTick>
std::optional<TResult> RunWatched(TCompute compute, TTick tick,
                                  std::chrono::milliseconds period = std::chrono::milliseconds(50)) {
  TStopFlag stop{false};
  std::optional<TResult> result;
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread worker([&] {
    try {
      result.emplace(compute(stop));
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    finished.notify_one();
  });
  std::exception_ptr tickFailure;
  bool stopped = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (finished.wait_for(lock, period, [&] { return done; })) break;
    }
    try {
      if (tick()) continue;
    } catch (...) {
      tickFailure = std::current_exception();
    }
    stopped = true;
    stop.store(true);
    break;
  }
  worker.join();
  if (tickFailure) std::rethrow_exception(tickFailure);
  if (stopped) return std::nullopt;
  if (failure) std::rethrow_exception(failure);
  return result;
}

}  // namespace lexaret
