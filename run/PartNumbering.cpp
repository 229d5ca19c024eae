#include "run/PartNumbering.h"

#include <algorithm>
#include <system_error>

namespace lexaret {

struct TPartNumbering::TWorker {
  TWorker(std::uint64_t seed, bool caseInsensitive, THow format, TLocaleRef locale)
      : numbering(seed),
        scanner(TMainFN::Bind<&TWordNumbering::ProcessToken>(&numbering), caseInsensitive, format, std::move(locale)) {}
  TWordNumbering numbering;
  TTokenization scanner;
  bool emptyFirst = false;  // set by the reading thread, under the mutex
  // The merge's: the run's number of each of this worker's words.
  std::vector<std::uint32_t> runOf;
};

TPartNumbering::TPartNumbering(TWordNumbering& numbering, unsigned workers, bool caseInsensitive, THow format,
                               TLocaleRef locale, TPipeThread threads)
    : numbering_(numbering), started_(threads == TPipeThread::kPusher), here_(started_) {
  const unsigned count = workers > 0 ? workers : 1;
  for (unsigned k = 0; k < count; ++k) {
    workers_.push_back(std::make_unique<TWorker>(numbering.Seed(), caseInsensitive, format, locale));
  }
  // Two parts a worker: one being scanned while the other waits for the
  // merge.
  jobs_.resize(2 * std::size_t{count});
}

TPartNumbering::~TPartNumbering() {
  Abandon();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void TPartNumbering::Scan(TWorker& worker, TJob& job, bool emptyFirst) {
  job.numbers.Clear();
  job.failure = nullptr;
  job.emptied = false;
  try {
    if (emptyFirst || worker.numbering.Words() >= kWorkerWords) {
      worker.numbering.Clear();
      job.emptied = true;
    }
    worker.numbering.SetPartOutput(&job.numbers);
    worker.scanner.ScanAlone(std::u16string_view(job.units.data(), job.units.size()), job.last);
    worker.numbering.Flush();
  } catch (...) {
    job.failure = std::current_exception();
    // Its words may be half counted: the next part starts afresh.
    worker.numbering.Clear();
    job.emptied = true;
  }
}

void TPartNumbering::Start() {
  started_ = true;
  try {
    for (std::size_t k = 0; k < workers_.size(); ++k) threads_.emplace_back([this, k] { Work(*workers_[k], k); });
  } catch (const std::system_error&) {
    // The system gives no more threads: the parts are scanned here, one
    // after the other, by the same workers' dictionaries.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    here_ = true;
  }
}

void TPartNumbering::Work(TWorker& worker, std::size_t index) {
  const std::size_t workers = workers_.size();
  for (std::uint64_t next = index;; next += workers) {
    TJob& job = jobs_[next % jobs_.size()];
    bool emptyFirst;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return ending_ || job.state == TState::kFilled; });
      if (job.state != TState::kFilled) return;
      emptyFirst = worker.emptyFirst;
      worker.emptyFirst = false;
    }
    Scan(worker, job, emptyFirst);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job.state = TState::kDone;
    }
    done_.notify_all();
  }
}

void TPartNumbering::Part(std::u16string_view part, bool last) {
  try {
    if (!started_) Start();
    if (here_) {
      TJob& job = jobs_[handed_ % jobs_.size()];
      TWorker& worker = *workers_[handed_ % workers_.size()];
      job.units.assign(part.begin(), part.end());
      job.last = last;
      bool emptyFirst;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        emptyFirst = worker.emptyFirst;
        worker.emptyFirst = false;
      }
      Scan(worker, job, emptyFirst);
      job.state = TState::kDone;
      ++handed_;
      MergeNext();
      return;
    }
    Merge(false);
    // Parts under way: one more than the parts merged, up to the ring's
    // size. A run whose window fails at once (or a stop) then reads a part
    // or two ahead of it, not the ring's.
    while (handed_ - merged_ >= std::min<std::uint64_t>(jobs_.size(), merged_ + 1)) MergeNext();
    TJob& job = jobs_[handed_ % jobs_.size()];
    job.units.assign(part.begin(), part.end());
    job.last = last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job.state = TState::kFilled;
    }
    ++handed_;
    work_.notify_all();
  } catch (...) {
    Abandon();
    throw;
  }
}

void TPartNumbering::EndOfParts() {
  try {
    Merge(true);
  } catch (...) {
    Abandon();
    throw;
  }
}

void TPartNumbering::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& worker : workers_) worker->emptyFirst = true;
}

void TPartNumbering::Merge(bool wait) {
  while (merged_ < handed_) {
    if (!wait) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (jobs_[merged_ % jobs_.size()].state != TState::kDone) return;
    }
    MergeNext();
  }
}

void TPartNumbering::MergeNext() {
  TJob& job = jobs_[merged_ % jobs_.size()];
  TWorker& worker = *workers_[merged_ % workers_.size()];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return job.state == TState::kDone; });
  }
  if (job.failure) std::rethrow_exception(job.failure);
  if (job.emptied) worker.runOf.clear();
  numbering_.Flush();  // nothing of the reading thread's own waits before the part
  // The worker's new words in the order they came: the run's dictionary
  // numbers them as their first tokens would have been.
  const TPartNumbers& numbers = job.numbers;
  const std::size_t newWords = numbers.newKeys.size();
  for (std::size_t k = 0; k < newWords; ++k) {
    const TWordDictionary::TKey& key = numbers.newKeys[k];
    const std::size_t at = numbers.newTextAt[k];
    const std::size_t end = k + 1 < newWords ? numbers.newTextAt[k + 1] : numbers.newTexts.size();
    worker.runOf.push_back(
        numbering_.NumberOf(std::u16string_view(numbers.newTexts.data() + at, end - at), key));
  }
  const std::size_t count = numbers.numbers.size();
  runNumbers_.resize(count);
  const std::uint32_t* runOf = worker.runOf.data();
  for (std::size_t k = 0; k < count; ++k) runNumbers_[k] = runOf[numbers.numbers[k]];
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job.state = TState::kFree;
  }
  ++merged_;
  numbering_.PushNumbered(runNumbers_.data(), count);
}

void TPartNumbering::Abandon() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (; merged_ < handed_; ++merged_) {
    TJob& job = jobs_[merged_ % jobs_.size()];
    done_.wait(lock, [&] { return job.state == TState::kDone; });
    job.state = TState::kFree;
  }
  // What the workers' dictionaries hold may not have reached the run's.
  for (auto& worker : workers_) worker->emptyFirst = true;
}

}  // namespace lexaret
