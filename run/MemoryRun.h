// The computation of a run with its results kept in memory, for callers
// that want numbers rather than files (the Python module): the same road
// for a token as the processing run (tokenizer, word numbering, pipe,
// window) with the window's records going to arrays, and each text's
// figures (its averages, measure means and whole-text values) as numbers.
// The inputs are files, texts held in memory, or token sequences: each
// token counted as given, in the lines format whatever the run's format,
// as the same tokens one a line in a file would be.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Stop.h"
#include "run/ArraysSink.h"
#include "run/ProcessingRun.h"

namespace lexaret {

struct TMemoryInput {
  enum class TKind { kFile, kText, kTokens };
  TKind kind = TKind::kText;
  // The file's name; the text; or the tokens, each followed by a line
  // feed (none holds a CR, LF or U+0000).
  std::u16string text;
  // Tokens: how many, when their maker knows (else 0, and they are
  // counted). Only how much room the results get hangs on it.
  std::uint64_t knownTokens = 0;
};

// One text's figures from the first pass, as the averages, measure means
// and per-text files have them (NaN where they say N/A).
struct TTextFigures {
  std::uint64_t tokens = 0;
  double types = 0, hapax = 0, entropy = 0;  // the averages over its windows
  std::vector<double> means;                 // the chosen measures' means
  std::vector<double> values;                // the per-text file's values after the token count
};

// One distribution: its bins' values and how many windows fell in each,
// from the most negative bin up, as the distribution file has them.
struct TDistributionBins {
  std::vector<double> values;
  std::vector<std::uint64_t> counts;
};

struct TMemoryResults {
  // The reported windows (every OutputEvery-th, in both passes when asked).
  TArraysSink windows;
  TColumn<std::uint32_t> windowText;  // the input each window ends in
  TColumn<std::uint8_t> windowPass;   // 1 or 2
  std::vector<TTextFigures> texts;        // one per input, first pass
  TDistributionBins distributions[3];     // types, hapax, entropy; with both passes only
  explicit TMemoryResults(const TRunSettings& settings)
      : windows(settings.LagLength, settings.Measures, settings.MeasureOptions.hddSample) {}
};

struct TMemoryRunOptions {
  bool bothPasses = false;  // the second pass too (and then the distributions)
  // The texts' measure means and whole-text values; without them (a caller
  // that wants the windows alone) they are not kept, and each text's
  // `means` and `values` stay empty.
  bool textMeasures = true;
  // Stops the run with TError::Stopped within some milliseconds once set.
  const TStopFlag* stop = nullptr;
  // Tokens counted so far, updated every 2^20 tokens (for a progress bar on
  // another thread).
  std::atomic<std::uint64_t>* tokensDone = nullptr;
  // Inputs read to their end so far, added to as each one is (for the
  // same bar; on several threads, in any order).
  std::atomic<std::uint64_t>* textsDone = nullptr;
  // The records go here instead of the results' arrays (which then stay
  // empty), and `beginning` hears of each input (0-based) and pass (1, 2)
  // before its first token: the sink may label its records with them.
  TWindowSink* windows = nullptr;
  std::function<void(std::size_t input, int pass)> beginning;
  // Each text counted by a window of its own (TWindow::SetTextsAlone): its
  // figures are a function of the text and the settings alone, the same
  // bits alone, anywhere in a list, in any shard. No window spans two texts.
  bool textsAlone = false;
  // Each text's values over the whole text alone (TWindow::SetWholeTextsOnly):
  // no window moves, so its averages and measure means are not known (NaN,
  // and none) and no window is reported.
  bool wholeTextsOnly = false;
  // With texts alone, one pass, no series lines (OutputEvery 0), no sink
  // and no `beginning`: the texts are counted in batches on this many
  // threads, their figures in input order, the same bits as on one. The
  // first failure in input order is the one thrown. With texts alone, 1 is
  // one thread: the window counts on the reading thread (a caller inside a
  // pool of workers wants no second one).
  unsigned jobs = 1;
  // On several threads: called on the calling thread every 50 ms while they
  // count, with the tokens counted so far.
  std::function<void(std::uint64_t tokens)> tick;
};

// Runs `inputs` in order as one token stream, the window over them all, as
// the processing run does with the settings' lag, output every, format,
// case, measures and locale (its list and stem are not used; nothing is
// written). Throws TError: a file that cannot be read, a lag of 0, a stop.
TMemoryResults RunInMemory(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                           const TMemoryRunOptions& options);

// The tokens of one input as the run cuts them (lowercased unless case
// sensitive), held compactly: each distinct token once, in order of first
// coming, and each token's place among them (4 bytes a token). Stops with
// TError::Stopped within some milliseconds once `stop` is set.
struct TTokenCodes {
  std::vector<std::u16string> types;
  std::vector<std::uint32_t> codes;
};
TTokenCodes TokenCodesOf(const TMemoryInput& input, THow format, bool caseSensitive, const TStopFlag* stop = nullptr,
                         TLocaleRef locale = ProcessLocale());

}  // namespace lexaret
