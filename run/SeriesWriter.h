// The series file's writer. A series line per window would cost a system
// call per line; instead the counting thread puts its lines into memory
// and a writer thread of its own hands them to the system in large pieces.
// The user's promise stands in this form: every line reaches the file at
// most kLatency after it was written here, and at once when Flush is called
// (the end of a run, Clear) or the writer is destroyed (a failed run).
//
// The series file proper is written as compact records (SeriesLine), which
// the writer thread turns into text: the counting thread never formats a
// number. The measures file likewise, with records of its own and a
// TRecordText that makes their text (RecordRoom/RecordWritten). Other files
// are written as text lines (LineRoom/LineWritten).
//
// One thread writes lines (LineRoom/LineWritten/Write/SeriesLine/Flush/
// Recreate); the writer thread is the object's own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/FileSystem.h"

namespace lexaret {

// How a writer's records become text: called on the writer's thread only,
// so it may keep what it likes between records (tables, texts made once).
class TRecordText {
 public:
  virtual ~TRecordText() = default;
  // Every record's size in bytes, and the most text one may make.
  virtual std::size_t RecordBytes() const = 0;
  virtual std::size_t LongestText() const = 0;
  // The text of the record at `record` (unaligned) at `out`; its end.
  virtual char* Text(const char* record, char* out) = 0;
};

class TSeriesWriter {
 public:
  static constexpr std::chrono::milliseconds kLatency{100};
  // The longest line LineRoom makes room for.
  static constexpr std::size_t kMaxLine = 1024;

  // Creates the file (see TOutputFile: throws TError::CannotCreate), for
  // text lines.
  explicit TSeriesWriter(std::u16string_view name);
  // The same for a series file: Write and SeriesLine only, the reals with
  // `decimalSeparator` (UTF-8, at most 4 bytes).
  struct TSeriesLines {
    std::string decimalSeparator;
  };
  TSeriesWriter(std::u16string_view name, TSeriesLines series);
  // The same for records of the given kind: Write and RecordRoom only.
  TSeriesWriter(std::u16string_view name, std::unique_ptr<TRecordText> records);
  // Writes out what is pending and closes the file; a failure here is lost,
  // so a run that wants to hear it calls Flush first.
  ~TSeriesWriter();
  TSeriesWriter(const TSeriesWriter&) = delete;
  TSeriesWriter& operator=(const TSeriesWriter&) = delete;

  // Room for one line of at most kMaxLine bytes; LineWritten tells where it
  // ends. Throws the writer's TError::CannotWrite once a write has failed.
  char* LineRoom() { return chunks_[current_].data.get() + used_; }
  void LineWritten(const char* end) {
    used_ = static_cast<std::size_t>(end - chunks_[current_].data.get());
    chunks_[current_].committed.store(used_, std::memory_order_release);
    if (used_ > kChunkSize - kMaxLine) NextChunk();
  }
  void Write(std::string_view text);
  // The series line "tokens\ttypes\thapax\tentropy\r\n", in the text the
  // result files give every number.
  void SeriesLine(std::uint64_t tokens, std::uint32_t types, std::uint32_t hapax, double entropy) {
    // Field by field, as TSeriesRecord lays them out: a record made aside
    // and copied whole would be read back in pieces other than those just
    // stored, and wait for the stores to land (a third of the window's time).
    char* room = RecordRoom();
    std::memcpy(room + offsetof(TSeriesRecord, tokens), &tokens, sizeof tokens);
    std::memcpy(room + offsetof(TSeriesRecord, types), &types, sizeof types);
    std::memcpy(room + offsetof(TSeriesRecord, hapax), &hapax, sizeof hapax);
    std::memcpy(room + offsetof(TSeriesRecord, entropy), &entropy, sizeof entropy);
    RecordWritten();
  }
  // Room for one record of the writer's kind (RecordBytes), to be filled
  // before RecordWritten. Throws as LineRoom.
  char* RecordRoom() {
    char* room = LineRoom();
    *room = kRecordEntry;
    return room + 1;
  }
  void RecordWritten() { LineWritten(LineRoom() + 1 + recordBytes_); }

  // Returns when every line written so far is in the system's hands; throws
  // the write error if any write failed.
  void Flush();
  // Flush, then a new, empty file of the same name; when that cannot be
  // created, TError::CannotCreate and the old file goes on as it was.
  void Recreate();
  const std::u16string& Name() const { return file_.Name(); }
  // Bytes handed to the system so far; any thread may ask.
  std::uint64_t BytesOut() const { return bytesOut_.load(std::memory_order_relaxed); }

 private:
  static constexpr std::size_t kChunkSize = 256 * 1024;
  static constexpr std::size_t kChunks = 4;
  struct TChunk {
    std::unique_ptr<char[]> data{new char[kChunkSize]};
    std::atomic<std::size_t> committed{0};  // bytes of finished lines
    bool full = false;                       // under mutex_: no more lines come
  };

  // A series file's chunks hold entries: a record, or a piece of text
  // (its length in two bytes, then the bytes).
  static constexpr char kRecordEntry = 1;
  static constexpr char kTextEntry = 2;
  struct TSeriesRecord {
    std::uint64_t tokens;
    std::uint32_t types;
    std::uint32_t hapax;
    double entropy;
  };
  static_assert(sizeof(TSeriesRecord) == 24);
  class TSeriesText;
  // Where the text of a series file's entries is made; room for the text of
  // a whole chunk's worth of records is not needed, it is made in slices.
  // Half of it goes to the system in one write.
  static constexpr std::size_t kTextRoom = 1024 * 1024;
  static std::size_t CheckedRecordBytes(const TRecordText& records);
  // The disk writes are started every this many bytes: each start costs
  // the system as much as its write, so not for every piece.
  static constexpr std::uint64_t kWritebackStep = 8 << 20;
  std::uint64_t writebackFrom_ = 0;  // under fileMutex_, as the file

  void NextChunk();
  // Writes `size` bytes of the chunk from `from`, as they are or as the
  // text of their entries.
  void WriteOut(const char* from, std::size_t size);
  void WriteText(const char* text, std::size_t size);
  void ThrowIfFailed();
  void WriterLoop();
  // Writes what chunk `drain_` has committed beyond `drained_` (unless
  // `everything`, only once the chunk is full or much is waiting); true
  // when it wrote anything or moved on to the next chunk.
  bool DrainOnce(bool everything);

  TOutputFile file_;
  // The writer thread's: what makes the records' text (none: a text file),
  // and where it is made.
  const std::unique_ptr<TRecordText> records_;
  const std::size_t recordBytes_ = 0;
  std::unique_ptr<char[]> text_;
  TChunk chunks_[kChunks];
  // The line writer's side.
  std::size_t current_ = 0;
  std::size_t used_ = 0;
  // The writer thread's side.
  std::size_t drain_ = 0;
  std::size_t drained_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;      // the writer thread waits here
  std::condition_variable progress_;  // the line writer waits here
  std::uint64_t flushAsked_ = 0;
  std::uint64_t flushDone_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
  std::atomic<bool> failed_{false};
  std::atomic<std::uint64_t> bytesOut_{0};
  std::mutex fileMutex_;  // the file's writes against Recreate
  std::thread writer_;
};

}  // namespace lexaret
