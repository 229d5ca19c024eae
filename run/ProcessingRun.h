// The processing run: the one computation Lexaret performs for its user. It
// tokenizes every listed file twice through one moving window and writes the
// series, distribution and averages files. The main window and lexaret-batch
// both fill a TRunSettings and call RunProcessing; neither computes anything.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FunctionRef.h"
#include "platform/Locale.h"
#include "platform/Stop.h"
#include "run/ResultNames.h"
#include "stats/Measures.h"
#include "stats/TextSequence.h"
#include "tokenizer/TokenSink.h"

namespace lexaret {

struct TRunSettings {
  // Prefix of the three result file names; relative to the current directory.
  std::u16string OutputStem = u"Output";
  // false has every token lowercased before it is counted.
  bool CaseSensitive = true;
  THow Format = THow::JStandard;
  std::uint32_t LagLength = 100;
  // A series line for every OutputEvery-th full window; 0 writes none.
  std::uint32_t OutputEvery = 1;
  // The files in order, each entry used exactly as given.
  std::vector<std::u16string> FileList;
  // The lexical-diversity measures to compute besides the three; with any,
  // the run also writes STEM-Measures.txt and STEM-MeasureMeans.txt.
  TMeasureSet Measures;
  // The measures of each text's order (MTLD, MSTTR), in STEM-PerText.txt
  // beside the chosen measures' whole-text values. An MSTTR segment of 0
  // is the lag.
  TMeasureOptions MeasureOptions;
  // The second pass replays the first pass's word numbers (1 to 5 bytes a
  // token, about 2 on real text): this many bytes of them (at least one
  // 4 MB chunk) are kept in memory, the rest in a scratch file without a
  // name in the results' folder, which goes with the run however it ends.
  std::size_t NumbersInMemory = std::size_t{256} << 20;
  // Where that scratch file goes; empty: the results' folder.
  std::u16string ScratchFolder;
  // false reads, decodes and scans every file again in the second pass
  // instead: the slow road the replay must agree with, for tests.
  bool ReplayNumbers = true;
  // The threads that scan and look up the words of a file of more than a
  // megabyte, besides the one that reads it; 0: one for each processor the
  // process may use, up to four (beyond, the reading thread's merge is the
  // bound); 1: the reading thread does it all. Every count gives the same
  // results.
  unsigned Threads = 0;
  // The locale the run lowercases, writes numbers and encodes the
  // distribution file by: the process's current one when the settings were
  // made, and no other for the whole run.
  TLocaleRef Locale = ProcessLocale();
};

// How far a run has come, for a progress display.
struct TRunProgress {
  int pass = 1;                  // 1 or 2
  std::size_t entriesDone = 0;   // entries of the list finished in this pass
  std::size_t entries = 0;       // entries in the list
  std::size_t entry = 0;         // the entry being read (0-based)
  bool checking = false;         // its UTF-8 is being checked, before it is read
  bool writing = false;          // both passes are done: the final files are written
  std::uint64_t bytesRead = 0;   // bytes read in the whole run so far (checks not counted)
  std::uint64_t tokens = 0;      // tokens counted in the whole run so far
  // The work in bytes: each file read in each pass (its check, far faster,
  // not counted). The total is what the files' sizes promised at the start
  // (0 when unknown): an estimate, for a share done and a time left.
  std::uint64_t bytesDone = 0;
  std::uint64_t bytesTotal = 0;
  // The listed files' bytes, as the run's start found them (for a
  // projection of the results' size, run/OutputProjection.h).
  std::uint64_t textBytes = 0;
  std::uint64_t seriesBytes = 0;    // the series file's size so far
  std::uint64_t measuresBytes = 0;  // the measures file's, with measures chosen
};

// How a run that returned went.
struct TRunReport {
  // One sentence each (UTF-8): what the user should know of a run that
  // computed less than asked for (an entry that named no file, gave no
  // token or fewer than the lag, an empty list, a result file listed as a
  // text). The result files are exactly what they must be either way.
  std::vector<std::string> warnings;
  std::uint64_t tokens = 0;  // tokens counted in both passes
};

// Called once the list's files have been looked at (before anything is
// refused, created or read), whenever a piece of a file has been checked or
// read, after every 2^20 tokens, after each entry and before the final
// writes. It only
// reports: a stop is asked for through the stop flag.
using TRunObserver = TFunctionRef<void(const TRunProgress& progress)>;

// Performs the run. Returns when every result file is complete; throws
// TError on any failure, after the series file has been closed with the
// lines written so far. A failed run writes no averages file, and no
// distribution file unless that step was reached; the two are written aside
// and put in place whole, so an earlier file of either name survives any
// failure, stop or kill. An input file that is not what it was in the
// first pass (changed, cut, replaced, gone) fails the run in the second.
// The caller shows "Done!" after a return and the error's message after a
// throw, never both.
//
// A run may be performed on any thread; everything it makes is that
// thread's alone (but for the window's and the series writer's threads,
// which it owns), and the observer is called on it. The only thing another
// thread may touch during the run is `stop`: once it is set, the run fails
// with TError::Stopped() at its next look (after every piece checked or
// read, every 2^16 tokens, every piece of the final files), like any
// failed run.
//
// Before it creates anything, a run is refused when one of its inputs is
// one of its files (also one not there yet), or when something other than
// a killed run's leftover lies under a name it writes aside, or an entry's
// name holds a tab or a line break. A stop's error names the files kept
// unfinished; lag 0's says what to change.
TRunReport RunProcessing(const TRunSettings& settings, TRunObserver observer = {}, const TStopFlag* stop = nullptr);

// "Done!", and under it, when the run has warnings, "With warnings:" and
// one line for each (at most `most`, then how many more).
std::string DoneMessage(const TRunReport& report, std::size_t most = 20);

// Splits the text of a file list into entries: one per line, not trimmed;
// an empty line between others is the empty name, a final line break gives
// no empty last entry (the tokenizer's line splitting).
std::vector<std::u16string> SplitFileList(std::u16string_view text);

// The same for the raw text of the window's file list, where U+2029
// PARAGRAPH SEPARATOR is the editor's own line break (Return) and counts as
// one more kind of break. Every other unit stays as typed: U+00A0 and
// U+2028 are parts of names.
std::vector<std::u16string> SplitEditorFileList(std::u16string_view text);

}  // namespace lexaret
