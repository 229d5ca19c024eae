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
  // The worker's own: its dictionary was emptied after a failure, so its
  // next job says it starts empty.
  bool emptied = false;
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
    if (emptyFirst || worker.emptied || worker.numbering.Words() >= kWorkerWords) {
      worker.numbering.Clear();
      worker.emptied = false;
      job.emptied = true;
    }
    worker.numbering.SetPartOutput(&job.numbers);
    if (job.isFile) {
      ReadFiles(worker, job);
    } else {
      worker.scanner.ScanAlone(std::u16string_view(job.units.data(), job.units.size()), job.last);
    }
    worker.numbering.Flush();
  } catch (...) {
    job.failure = std::current_exception();
    // Its words may be half counted: the next job starts afresh (this one
    // is merged, if at all, only up to its failure).
    worker.numbering.Clear();
    worker.emptied = true;
  }
}

namespace {

// A file too large to be read ahead whole: its reading is given up before
// any of it is read.
struct TLargeFile {};

// What a worker's tokenizer tells of the file it reads.
struct TFileWatch {
  TPartNumbering::TFileRead* file;
  std::uint64_t largest;
  void Opened(std::u16string_view name, std::int32_t, const TFileStamp& stamp) {
    file->name.assign(name);
    file->stamp = stamp;
    if (stamp.size > largest) throw TLargeFile{};
  }
  void Read(TReadPhase phase, std::uint64_t bytes) {
    (phase == TReadPhase::kChecking ? file->checkedBytes : file->readBytes) += bytes;
  }
};

}  // namespace

void TPartNumbering::ReadFiles(TWorker& worker, TJob& job) {
  job.numbersEnd.clear();
  job.wordsEnd.clear();
  for (TFileRead& file : job.files) {
    const std::u16string name = std::move(file.name);
    file = TFileRead{};
    if (job.failure) {
      file.large = true;  // not read: the run has failed before it
      job.numbersEnd.push_back(job.numbers.numbers.size());
      job.wordsEnd.push_back(job.numbers.newKeys.size());
      continue;
    }
    TFileWatch watch{&file, largestFile_};
    worker.scanner.SetFileOpened(TTokenization::TFileOpened::Bind<&TFileWatch::Opened>(&watch));
    worker.scanner.SetReadProgress(TReadProgress::Bind<&TFileWatch::Read>(&watch));
    try {
      file.found = worker.scanner.TokenizeFile(name);
      file.beginning.assign(worker.scanner.FileBeginning());
      worker.numbering.Flush();
    } catch (const TLargeFile&) {
      file.large = true;
    } catch (...) {
      // Taken when the merge reaches this file; the files before it are
      // merged as numbered, and the worker's next job starts afresh.
      job.failure = std::current_exception();
      worker.numbering.Clear();
      worker.emptied = true;
      return;
    }
    if (!file.found && !file.large) file.name = name;
    job.numbersEnd.push_back(job.numbers.numbers.size());
    job.wordsEnd.push_back(job.numbers.newKeys.size());
  }
}

std::size_t TPartNumbering::HandFiles(const std::vector<std::u16string>& names, std::size_t next) {
  try {
    if (!started_) Start();
    bool handed = false;
    while (next < names.size() && handed_ - merged_ < jobs_.size()) {
      TJob& job = jobs_[handed_ % jobs_.size()];
      job.isFile = true;
      job.taken = 0;
      job.files.clear();
      // A few dozen files a job: each hand-over wakes a thread, which costs
      // as much as reading some small files.
      while (next < names.size() && job.files.size() < kFilesAJob) {
        job.files.emplace_back();
        job.files.back().name = names[next++];
      }
      if (here_) {
        job.state = TState::kFilled;  // scanned as it is taken
      } else {
        std::lock_guard<std::mutex> lock(mutex_);
        job.state = TState::kFilled;
      }
      ++handed_;
      handed = true;
    }
    if (handed && !here_) work_.notify_all();
  } catch (...) {
    Abandon();
    throw;
  }
  return next;
}

TPartNumbering::TFileRead TPartNumbering::TakeFile() {
  try {
    if (here_ && jobs_[merged_ % jobs_.size()].state == TState::kFilled) {
      TJob& job = jobs_[merged_ % jobs_.size()];
      TWorker& worker = *workers_[merged_ % workers_.size()];
      const bool emptyFirst = worker.emptyFirst;
      worker.emptyFirst = false;
      Scan(worker, job, emptyFirst);
      job.state = TState::kDone;
    }
    MergeNext();
  } catch (...) {
    Abandon();
    throw;
  }
  return std::move(taken_);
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
      job.isFile = false;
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
    job.isFile = false;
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
  std::size_t file = 0;
  if (job.isFile) {
    file = job.taken;
    // A failure came at the file that met it; the files before it are taken.
    if (job.failure && file == job.numbersEnd.size()) std::rethrow_exception(job.failure);
  } else if (job.failure) {
    std::rethrow_exception(job.failure);
  }
  if (job.emptied && file == 0) worker.runOf.clear();
  numbering_.Flush();  // nothing of the reading thread's own waits before the part
  const TPartNumbers& numbers = job.numbers;
  // This part's (or this file's) share of the worker's new words and of the
  // numbers.
  const std::size_t wordsFrom = job.isFile && file > 0 ? job.wordsEnd[file - 1] : 0;
  const std::size_t wordsTo = job.isFile ? job.wordsEnd[file] : numbers.newKeys.size();
  const std::size_t from = job.isFile && file > 0 ? job.numbersEnd[file - 1] : 0;
  const std::size_t to = job.isFile ? job.numbersEnd[file] : numbers.numbers.size();
  // The worker's new words in the order they came: the run's dictionary
  // numbers them as their first tokens would have been.
  const std::size_t newWords = numbers.newKeys.size();
  for (std::size_t k = wordsFrom; k < wordsTo; ++k) {
    const TWordDictionary::TKey& key = numbers.newKeys[k];
    const std::size_t at = numbers.newTextAt[k];
    const std::size_t end = k + 1 < newWords ? numbers.newTextAt[k + 1] : numbers.newTexts.size();
    worker.runOf.push_back(
        numbering_.NumberOf(std::u16string_view(numbers.newTexts.data() + at, end - at), key));
  }
  const std::size_t count = to - from;
  runNumbers_.resize(count);
  const std::uint32_t* runOf = worker.runOf.data();
  const std::uint32_t* local = numbers.numbers.data() + from;
  for (std::size_t k = 0; k < count; ++k) runNumbers_[k] = runOf[local[k]];
  if (job.isFile) taken_ = std::move(job.files[file]);
  if (!job.isFile || ++job.taken == job.files.size()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job.state = TState::kFree;
    }
    ++merged_;
  }
  numbering_.PushNumbered(runNumbers_.data(), count);
}

void TPartNumbering::Abandon() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (; merged_ < handed_; ++merged_) {
    TJob& job = jobs_[merged_ % jobs_.size()];
    // Without threads a file handed in is only read as it is taken.
    if (!here_) done_.wait(lock, [&] { return job.state == TState::kDone; });
    job.state = TState::kFree;
  }
  // What the workers' dictionaries hold may not have reached the run's.
  for (auto& worker : workers_) worker->emptyFirst = true;
}

}  // namespace lexaret
