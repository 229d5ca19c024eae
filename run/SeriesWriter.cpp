#include "run/SeriesWriter.h"

#include <stdexcept>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "numeric/NumberText.h"

namespace lexaret {

// The series file's lines: "tokens\ttypes\thapax\tentropy\r\n".
class TSeriesWriter::TSeriesText final : public TRecordText {
 public:
  explicit TSeriesText(std::string separator) : separator_(std::move(separator)) {}
  std::size_t RecordBytes() const override { return sizeof(TSeriesRecord); }
  std::size_t LongestText() const override { return 4 * kMaxNumberText + 5; }
  char* Text(const char* bytes, char* out) override {
    TSeriesRecord record;
    std::memcpy(&record, bytes, sizeof record);
    out = WriteWhole(out, record.tokens);
    *out++ = '\t';
    out = WriteWhole(out, record.types);
    *out++ = '\t';
    out = WriteWhole(out, record.hapax);
    *out++ = '\t';
    out = WriteReal(out, record.entropy, separator_);
    *out++ = '\r';
    *out++ = '\n';
    return out;
  }

 private:
  const std::string separator_;
};

TSeriesWriter::TSeriesWriter(std::u16string_view name) : file_(name), writer_(&TSeriesWriter::WriterLoop, this) {}

TSeriesWriter::TSeriesWriter(std::u16string_view name, TSeriesLines series)
    : TSeriesWriter(name, std::make_unique<TSeriesText>(std::move(series.decimalSeparator))) {}

// A record's entry and its text fit where they are made: checked before the
// writer's thread starts, so that a record kind that does not is refused
// as a program's fault, not left to overrun.
std::size_t TSeriesWriter::CheckedRecordBytes(const TRecordText& records) {
  const std::size_t bytes = records.RecordBytes();
  if (1 + bytes > kMaxLine || records.LongestText() > kTextRoom / 4) {
    throw std::logic_error("a series record does not fit the writer's lines");
  }
  return bytes;
}

TSeriesWriter::TSeriesWriter(std::u16string_view name, std::unique_ptr<TRecordText> records)
    : file_(name),
      records_(std::move(records)),
      recordBytes_(CheckedRecordBytes(*records_)),
      text_(new char[kTextRoom]),
      writer_(&TSeriesWriter::WriterLoop, this) {}

TSeriesWriter::~TSeriesWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void TSeriesWriter::Write(std::string_view text) {
  const std::size_t head = records_ ? 3 : 0;  // a text entry's tag and length
  while (!text.empty()) {
    const std::size_t piece = std::min(text.size(), kMaxLine - head);
    char* room = LineRoom();
    if (records_) {
      room[0] = kTextEntry;
      room[1] = static_cast<char>(piece & 0xFF);
      room[2] = static_cast<char>(piece >> 8);
    }
    std::memcpy(room + head, text.data(), piece);
    LineWritten(room + head + piece);
    text.remove_prefix(piece);
  }
}

void TSeriesWriter::WriteText(const char* text, std::size_t size) {
  file_.Write(text, size);
  const std::uint64_t written = file_.Written();
  if (written - writebackFrom_ >= kWritebackStep) {
    file_.StartWriteback(writebackFrom_, written - writebackFrom_);
    writebackFrom_ = written;
  }
  bytesOut_.store(written, std::memory_order_relaxed);
}

void TSeriesWriter::WriteOut(const char* from, std::size_t size) {
  if (!records_) {
    WriteText(from, size);
    return;
  }
  static_assert(kMaxLine + 8 <= kTextRoom / 4);
  const char* const end = from + size;
  char* const text = text_.get();
  char* out = text;
  while (from < end) {
    if (*from == kRecordEntry) {
      out = records_->Text(from + 1, out);
      from += 1 + recordBytes_;
    } else {
      const auto byte = [&](int k) { return static_cast<std::size_t>(static_cast<unsigned char>(from[k])); };
      const std::size_t length = byte(1) | byte(2) << 8;
      std::memcpy(out, from + 3, length);
      out += length;
      from += 3 + length;
    }
    // Whole lines only, in large pieces.
    if (static_cast<std::size_t>(out - text) > kTextRoom / 2) {
      WriteText(text, static_cast<std::size_t>(out - text));
      out = text;
    }
  }
  if (out != text) WriteText(text, static_cast<std::size_t>(out - text));
}

void TSeriesWriter::NextChunk() {
  ThrowIfFailed();
  std::unique_lock<std::mutex> lock(mutex_);
  chunks_[current_].full = true;
  wake_.notify_one();
  // The next chunk is free once the writer thread has written it all out
  // (it may be waiting in it already, for lines to come).
  const std::size_t next = (current_ + 1) % kChunks;
  progress_.wait(lock, [&] { return !chunks_[next].full; });
  current_ = next;
  used_ = 0;
}

void TSeriesWriter::Flush() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = ++flushAsked_;
    wake_.notify_one();
    progress_.wait(lock, [&] { return flushDone_ >= ticket; });
  }
  ThrowIfFailed();
}

void TSeriesWriter::Recreate() {
  Flush();
  std::lock_guard<std::mutex> lock(fileMutex_);
  file_.Recreate();
  writebackFrom_ = 0;
  bytesOut_.store(0, std::memory_order_relaxed);
}

void TSeriesWriter::ThrowIfFailed() {
  if (!failed_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::rethrow_exception(failure_);
}

bool TSeriesWriter::DrainOnce(bool everything) {
  TChunk& chunk = chunks_[drain_];
  const std::size_t committed = chunk.committed.load(std::memory_order_acquire);
  bool moved = false;
  // Lines right behind the line writer are left for later: reading them
  // would pull its cache lines away from it, line after line.
  if (committed > drained_ && (everything || chunk.full || committed - drained_ >= kChunkSize / 4)) {
    // After a failed write the file ends at its last complete line and the
    // run is bound to fail: later lines are dropped, never half written.
    if (!failed_.load(std::memory_order_relaxed)) {
      try {
        std::lock_guard<std::mutex> fileLock(fileMutex_);
        WriteOut(chunk.data.get() + drained_, committed - drained_);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
      }
    }
    drained_ = committed;
    moved = true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // A full chunk's count no longer changes: once it is all written, the
  // chunk goes back to the line writer.
  if (chunk.full && drained_ == chunk.committed.load(std::memory_order_relaxed)) {
    chunk.committed.store(0, std::memory_order_relaxed);
    chunk.full = false;
    drain_ = (drain_ + 1) % kChunks;
    drained_ = 0;
    progress_.notify_all();
    moved = true;
  }
  return moved;
}

void TSeriesWriter::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  bool timedOut = true;
  for (;;) {
    const std::uint64_t asked = flushAsked_;
    const bool stopping = stop_;
    // Every line written so far on a flush, a stop or once a period; else
    // (a chunk filled) what is far enough behind the line writer.
    const bool everything = asked != flushDone_ || stopping || timedOut;
    lock.unlock();
    while (DrainOnce(everything)) {
    }
    lock.lock();
    flushDone_ = asked;
    progress_.notify_all();
    if (stopping) return;
    // Half the promised latency: a line waits at most one period unwritten.
    timedOut = !wake_.wait_for(lock, kLatency / 2,
                               [&] { return flushAsked_ != asked || stop_ || chunks_[drain_].full; });
  }
}

}  // namespace lexaret
