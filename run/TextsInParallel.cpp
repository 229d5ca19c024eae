#include "run/TextsInParallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Error.h"

namespace lexaret {

// Texts alone on `jobs` threads: each takes the next batch of inputs and
// counts it as a stream of its own; the batches' figures are put together
// in input order. A batch is small enough that the threads share the work
// and large enough that a road is made seldom.
TMemoryResults RunTextsInParallel(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                                  const TMemoryRunOptions& options) {
  constexpr std::size_t kBatch = 64;
  const std::size_t batches = (inputs.size() + kBatch - 1) / kBatch;
  const unsigned jobs = static_cast<unsigned>(std::min<std::size_t>(options.jobs, batches));
  std::vector<std::optional<TMemoryResults>> done(batches);
  std::vector<std::exception_ptr> failures(batches);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  // Tokens: of the batches done, and of each thread's batch in hand.
  std::atomic<std::uint64_t> finished{0};
  std::vector<std::atomic<std::uint64_t>> current(jobs);
  std::mutex mutex;
  std::condition_variable ended;
  unsigned running = jobs;
  auto work = [&](unsigned job) {
    for (;;) {
      const std::size_t batch = next.fetch_add(1);
      if (batch >= batches || failed.load() || StopAsked(options.stop)) break;
      const auto first = inputs.begin() + static_cast<std::ptrdiff_t>(batch * kBatch);
      const std::vector<TMemoryInput> part(first, inputs.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(inputs.size(), (batch + 1) * kBatch)));
      TMemoryRunOptions one = options;
      one.jobs = 1;
      one.tokensDone = &current[job];
      try {
        done[batch].emplace(RunOneStream(settings, part, one));
        std::uint64_t tokens = 0;
        for (const TTextFigures& text : done[batch]->texts) tokens += text.tokens;
        finished += tokens;
      } catch (...) {
        failures[batch] = std::current_exception();
        failed = true;
      }
      current[job] = 0;
    }
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    ended.notify_all();
  };
  std::vector<std::thread> threads;
  threads.reserve(jobs);
  for (unsigned job = 0; job < jobs; ++job) threads.emplace_back(work, job);
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
      std::uint64_t tokens = finished.load();
      for (const auto& one : current) tokens += one.load(std::memory_order_relaxed);
      if (options.tokensDone != nullptr) options.tokensDone->store(tokens, std::memory_order_relaxed);
      if (options.tick) {
        lock.unlock();
        try {
          options.tick(tokens);
        } catch (...) {
          // A progress display's failure is no failure of the run.
        }
        lock.lock();
      }
    }
  }
  for (std::thread& thread : threads) thread.join();
  // The failure of the earliest input, as one stream would have met it.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  if (StopAsked(options.stop)) throw TError::Stopped();
  TMemoryResults results(settings);
  results.texts.reserve(inputs.size());
  for (std::optional<TMemoryResults>& batch : done) {
    for (TTextFigures& text : batch->texts) results.texts.push_back(std::move(text));
    batch.reset();
  }
  if (options.tokensDone != nullptr) options.tokensDone->store(finished.load(), std::memory_order_relaxed);
  return results;
}

}  // namespace lexaret
