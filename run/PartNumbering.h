// The first pass of a large file on several threads, with the numbers of
// one. The reading thread reads, checks and decodes the file and cuts it
// into parts where no token goes on (as for one thread); each part is
// scanned and looked up by a worker in a dictionary of the worker's own,
// and the reading thread merges the parts in their order: a word a worker
// met for the first time is looked up in the run's dictionary then, so
// the run's dictionary learns the words in the order of their first coming
// in the file, and gives them the numbers one thread would have given. The
// part's numbers, turned into the run's, go on into the pipe and the log
// as the reading thread's own would.
//
// Part k goes to worker k mod N, so that each worker's numbers mean one
// thing to the merge from part to part: the merge keeps, for each worker,
// the run's number of each of its words. A worker's dictionary is emptied
// once it holds kWorkerWords words (with its table of the run's numbers):
// the memory stays bounded whatever the vocabulary.
//
// The same road takes small files whole (HandFiles, TakeFile): a job of a
// few dozen files, each opened, read and numbered by the worker's own
// tokenizer ahead of its turn, merged file by file in the list's order.
//
// A failure (a worker's, the window's through the pipe, a stop) is met by
// the reading thread at its next part or at EndOfParts (a file's at its
// turn), in order; every job still under way is then waited for and
// dropped, so the object is as new for the next file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Locale.h"
#include "run/NumberPipe.h"
#include "run/WordNumbering.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {

class TPartNumbering final : public TPartScanner {
 public:
  // `workers` threads (at least 1) scan and look up; `numbering` is the
  // run's, on the reading thread, and must outlive this object. With
  // TPipeThread::kPusher no thread is started: the reading thread scans
  // each part with the workers' dictionaries in turn, as it does when the
  // system gives no threads (the same numbers either way).
  TPartNumbering(TWordNumbering& numbering, unsigned workers, bool caseInsensitive, THow format,
                 TLocaleRef locale, TPipeThread threads = TPipeThread::kOwn);
  ~TPartNumbering() override;
  TPartNumbering(const TPartNumbering&) = delete;
  TPartNumbering& operator=(const TPartNumbering&) = delete;

  void Part(std::u16string_view part, bool last) override;
  void EndOfParts() override;

  // Small files read ahead: each handed in (in the list's order) is
  // opened, checked, read and numbered by a worker ahead of its turn, and
  // taken (merged) in the same order. Not mixed with parts in one object.
  // A file of more than `largest` bytes is left for the caller to read.
  struct TFileRead {
    bool found = false;  // false: neither the name nor the name with ".txt" is a file
    bool large = false;  // nothing read: the caller reads it
    std::u16string name;  // as opened
    TFileStamp stamp;
    std::string beginning;  // its first bytes, as TTokenization::FileBeginning
    std::uint64_t checkedBytes = 0, readBytes = 0;
  };
  void SetLargestFile(std::uint64_t largest) { largestFile_ = largest; }
  // Hands in files while the ring has room, from `names[next]` on; then
  // wakes the workers once. Returns the new `next`.
  std::size_t HandFiles(const std::vector<std::u16string>& names, std::size_t next);
  // The oldest file handed in and not taken, waited for: its numbers
  // merged into the run's, a failure met reading it thrown.
  TFileRead TakeFile();
  // The run's dictionary was emptied: every worker's is too. Only between
  // files.
  void Clear();

  static constexpr std::size_t kWorkerWords = std::size_t{1} << 16;
  static constexpr std::size_t kFilesAJob = 64;

 private:
  enum class TState { kFree, kFilled, kDone };
  struct TJob {
    TState state = TState::kFree;
    std::vector<char16_t> units;
    bool last = false;
    // Files to read (their names as handed in), not a part: the numbers
    // and new words of file k end at numbersEnd[k] and wordsEnd[k] (all of
    // them up to a failure, which comes at file numbersEnd.size()).
    bool isFile = false;
    std::vector<TFileRead> files;
    std::vector<std::size_t> numbersEnd, wordsEnd;
    std::size_t taken = 0;  // files merged
    bool emptied = false;  // the worker emptied its dictionary before this job
    TPartNumbers numbers;
    std::exception_ptr failure;
  };
  struct TWorker;

  // The workers' threads started (at the first part: a run of small files
  // starts none); when the system gives none, the parts are scanned on the
  // reading thread.
  void Start();
  // `job` scanned and numbered by `worker` (its dictionary emptied first
  // when asked); a failure kept with the job.
  void Scan(TWorker& worker, TJob& job, bool emptyFirst);
  // A file job: each file read whole by the worker's own tokenizer.
  void ReadFiles(TWorker& worker, TJob& job);
  // Worker `index`'s thread: parts index, index + N, index + 2N, ...
  void Work(TWorker& worker, std::size_t index);
  // Merges every part done, in order; with `wait`, every part handed in.
  void Merge(bool wait);
  // The oldest part not merged, waited for and merged.
  void MergeNext();
  // After a failure: every part under way waited for and dropped.
  void Abandon();

  TWordNumbering& numbering_;
  std::vector<std::unique_ptr<TWorker>> workers_;
  std::vector<TJob> jobs_;     // part k in jobs_[k % size]
  std::uint64_t handed_ = 0;   // parts handed in
  std::uint64_t merged_ = 0;   // parts merged (or dropped)
  std::vector<std::uint32_t> runNumbers_;  // a merged part's numbers, the run's
  std::mutex mutex_;
  std::condition_variable work_;  // a part filled, or the end
  std::condition_variable done_;  // a part done
  bool ending_ = false;
  std::uint64_t largestFile_ = UINT64_MAX;
  TFileRead taken_;  // the file MergeNext merged last
  bool started_ = false;
  bool here_ = false;  // no threads: the reading thread scans
  std::vector<std::thread> threads_;
};

}  // namespace lexaret
