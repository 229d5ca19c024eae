/*
 * Passes the windows of a run, as it goes on, from its own thread to the caller's through a short
 * queue. The sink gathers rows into a chunk, Hand queues it and Next takes the oldest. One mutex
 * guards the queue, the end and the failure, and one condition variable wakes both sides. A stop
 * travels back through Hand, whose false becomes an exception that ends the run and reaches the
 * caller from Next.
 */
#include "run/ChunkedRun.h"

#include <chrono>

#include "platform/Error.h"

namespace lexaret {

// On the window's thread: rows into the current chunk, labelled with the
// input and pass the run announced; a full chunk handed over.
class TChunkedRun::TSink final : public TWindowSink {
 public:
  TSink(TChunkedRun& run, const TRunSettings& settings) : run_(run), settings_(settings) { Fresh(); }
  void Window(const TWindowRecord& record) override {
    chunk_.windows->Window(record);
    chunk_.text.push_back(input_.load(std::memory_order_relaxed));
    chunk_.pass.push_back(static_cast<std::uint8_t>(pass_.load(std::memory_order_relaxed)));
    if (chunk_.text.size() == run_.rows_) HandOver();
  }
  void Flush() override {}
  void Restart() override { Fresh(); }
  void Beginning(std::size_t input, int pass) {
    input_.store(static_cast<std::uint32_t>(input), std::memory_order_relaxed);
    pass_.store(pass, std::memory_order_relaxed);
  }
  // The rows not yet handed over, at the run's end.
  void HandOver() {
    // The move leaves the chunk without its sink, so Fresh must follow before another row comes.
    if (!run_.Hand(std::move(chunk_))) throw TError::Stopped();
    Fresh();
  }
  bool Empty() const { return chunk_.text.empty(); }

 private:
  void Fresh() {
    chunk_ = TWindowChunk{std::make_unique<TArraysSink>(settings_.LagLength, settings_.Measures,
                                                        settings_.MeasureOptions.hddSample),
                          {}, {}};
    chunk_.text.reserve(run_.rows_);
    chunk_.pass.reserve(run_.rows_);
  }
  TChunkedRun& run_;
  const TRunSettings& settings_;
  TWindowChunk chunk_;
  std::atomic<std::uint32_t> input_{0};
  std::atomic<int> pass_{1};
};

TChunkedRun::TChunkedRun(const TRunSettings& settings, std::vector<TMemoryInput> inputs, std::size_t rows,
                         bool bothPasses)
    : rows_(rows == 0 ? 1 : rows) {
  // The thread keeps its own copies of the settings and inputs, as the caller's may be gone before
  // the run ends; the sink refers to that copy.
  thread_ = std::thread([this, settings, inputs = std::move(inputs), bothPasses] {
    Run(settings, inputs, bothPasses);
  });
}

TChunkedRun::~TChunkedRun() {
  // Stop must come before the join: a run waiting in Hand for room would otherwise never end.
  Stop();
  if (thread_.joinable()) thread_.join();
}

void TChunkedRun::Run(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs, bool bothPasses) {
  std::exception_ptr failure;
  try {
    TSink sink(*this, settings);
    TMemoryRunOptions options;
    options.bothPasses = bothPasses;
    // The windows alone are handed out: nothing of a text is kept (a text's
    // word numbers would grow with it, whatever the chunks).
    options.textMeasures = false;
    options.stop = &stop_;
    options.tokensDone = &tokens_;
    options.windows = &sink;
    options.beginning = [&sink](std::size_t input, int pass) { sink.Beginning(input, pass); };
    RunInMemory(settings, inputs, options);
    // With chunks of 4, 10 rows leave 2 to hand over here; 8 rows leave none, and no empty chunk
    // is queued.
    if (!sink.Empty()) sink.HandOver();
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  failure_ = failure;
  finished_ = true;
  changed_.notify_all();
}

bool TChunkedRun::Hand(TWindowChunk chunk) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return ready_.size() < 2 || stop_.load(); });
  if (stop_.load()) return false;
  ready_.push_back(std::move(chunk));
  changed_.notify_all();
  return true;
}

TChunkedRun::TNext TChunkedRun::Next(TWindowChunk& chunk, int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool ready = changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       [this] { return !ready_.empty() || finished_; });
  if (!ready) return TNext::kNotYet;
  // Chunks go before the end or a failure, so rows queued earlier are still delivered.
  if (!ready_.empty()) {
    chunk = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    return TNext::kChunk;
  }
  if (failure_) std::rethrow_exception(failure_);
  return TNext::kEnd;
}

void TChunkedRun::Stop() {
  // The lock keeps the notice from falling between Hand's test of the flag and its wait, where it
  // would be lost.
  std::lock_guard<std::mutex> lock(mutex_);
  stop_.store(true);
  changed_.notify_all();
}

}  // namespace lexaret
