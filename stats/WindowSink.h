// What the window hands out: a record for every window it is asked to
// report (every OutputEvery-th full window), in token order. The window
// computes and formats nothing for anyone; a sink takes the records: the
// result files are one sink, arrays in memory another.
//
// The window calls a sink on its own thread, one record after another; a
// sink's Flush and Restart are called only while the window counts nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/LargeMemory.h"
#include "stats/Measures.h"

namespace lexaret {

struct TWindowRecord {
  std::uint64_t token = 0;  // the window's last token, counted from the run's start
  // Below 2^32 (at most the lag), held as the window holds them: a sink
  // reads what was just stored, in the same pieces.
  std::uint64_t types = 0;
  std::uint64_t hapax = 0;
  double entropy = 0;  // in bits, brought up to date token by token
  // With measures chosen, what they need (V2, S2, the HD-D and evenness
  // sums besides the above); otherwise nullptr.
  const TWindowCounts* counts = nullptr;
};

// A column of records kept in memory: large pages for long runs.
template <class T>
using TColumn = std::vector<T, TLargeAllocator<T>>;

// The records' three figures as columns, for a sink that keeps them as
// numbers: without measures the window adds its rows here itself, a row a
// token at the cost of four stores instead of two calls.
struct TWindowColumns {
  TColumn<std::uint64_t> tokens;
  TColumn<std::uint32_t> types;  // below 2^32: at most the lag
  TColumn<std::uint32_t> hapax;
  TColumn<double> entropy;

  // Always inlined into the window's count: as a call of its own (the
  // compiler's choice) a row took 1.5 ns more.
  [[gnu::always_inline]] void Add(std::uint64_t token, std::uint64_t windowTypes, std::uint64_t windowHapax, double windowEntropy) {
    tokens.push_back(token);
    types.push_back(static_cast<std::uint32_t>(windowTypes));
    hapax.push_back(static_cast<std::uint32_t>(windowHapax));
    entropy.push_back(windowEntropy);
  }
};

class TWindowSink {
 public:
  virtual ~TWindowSink() = default;
  virtual void Window(const TWindowRecord& record) = 0;
  // Where a record without measures (counts == nullptr) may go instead of
  // Window, in the same order; none: every record goes to Window.
  virtual TWindowColumns* Columns() { return nullptr; }
  // Every record so far delivered where it goes; throws what delivering
  // them met (a file's write error).
  virtual void Flush() = 0;
  // A new series from the start (the window was cleared); when that cannot
  // be done, throws and nothing changes.
  virtual void Restart() = 0;
};

}  // namespace lexaret
