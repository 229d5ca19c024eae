// TSarvent keeps the moving window of a processing run. It owns the run's
// tokenizer and the two halves of the token road behind it: the word
// numbering (TWordNumbering, on the tokenizer's thread: the dictionary and
// the push into the pipe) and the window (TWindow, on the pipe's thread:
// the counts, the three measures, the distributions, the series file and
// the per-file sums). The run drives both through this object; nothing
// calls back from the tokenizer into the window, and the window is reached
// only after the pipe has been drained.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Stop.h"
#include "stats/NumberPipe.h"
#include "stats/Window.h"
#include "stats/WordNumbering.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {

class TSarvent {
 public:
  // Creates the tokenizer (lowercasing when !CaseSensitive) and the series
  // file aFileName + "-Series.txt" with its header line. Throws
  // TError::CannotCreate when the series file cannot be created. Lowercasing,
  // number text and the distribution file's code page follow `locale` only.
  // With `measures` chosen, it also creates aFileName + "-Measures.txt".
  TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
           std::uint32_t aOutputEvery, TLocaleRef locale = ProcessLocale(), TMeasureSet measures = 0);
  TSarvent(const TSarvent&) = delete;
  TSarvent& operator=(const TSarvent&) = delete;

  // ProcessText's calls of the same names, then Drain. Should both the
  // tokenizer and the window fail, the window's failure is the one thrown:
  // it came at an earlier token, as on one thread.
  bool TokenizeFile(std::u16string_view Name);
  std::int32_t TokenizeListOfFiles(const std::vector<std::u16string>& List);
  // Returns once the window has counted every token delivered so far; throws
  // the window's failure (at every call once it failed).
  void Drain();

  // The averages text of the tokens since the last call (UTF-8, TABs between
  // the token count and the three averages, or three "N/A" when the file
  // delivered fewer tokens than the lag), then resets those sums. Drains
  // first. Once per input file.
  std::string ExportAveragesAndResetThem();
  // The same for the chosen measures' means (empty when none is chosen),
  // after ExportAveragesAndResetThem.
  std::string ExportMeasureMeansAndResetThem() { return window_.ExportMeasureMeansAndResetThem(); }
  std::string MeasureMeansHeader() const { return window_.MeasureMeansHeader(); }
  // Every word number from now on is also kept in `log` (none: nullptr).
  void SetNumberLog(TNumberLog* log) { numbering_.SetLog(log); }
  // The next `count` numbers of `log` counted again, as if their tokens were
  // read once more, then Drain; the window's failure first, as TokenizeFile.
  void Replay(TNumberLog& log, std::uint64_t count);
  // Drains, then tells the window that no more measure means will be asked
  // for (before the second pass).
  void EndMeasureMeans() {
    Drain();
    window_.EndMeasureMeans();
  }
  // Drains, then hands every series line written so far to the system;
  // throws TError::CannotWrite when a write of the series file failed.
  void DrainAndFlushSeries();
  // Drains and flushes the series, then writes the distribution file
  // aFileName + "Distribution.txt" aside and puts it in place whole. Once
  // `stop` is set, the next piece of it throws TError::Stopped and an
  // earlier file of that name stays. Once per run.
  void ExportToFile(const TStopFlag* stop = nullptr);
  // Back to the state right after construction, with a new series file;
  // when that cannot be created, nothing changes.
  void Clear();

  // The series file's size so far (lines still in memory not counted); any
  // thread may ask.
  std::uint64_t SeriesBytes() const { return window_.SeriesBytes(); }
  // The measures file's size so far (0 without measures); any thread may ask.
  std::uint64_t MeasuresBytes() const { return window_.MeasuresBytes(); }
  // Tokens delivered by the tokenizer so far (counted or on their way).
  std::uint64_t TokensDelivered() const { return numbering_.Tokens(); }
  void SetTokenProgress(TWordNumbering::TTokenProgress progress) { numbering_.SetTokenProgress(progress); }
  // The stop flag for the tokenizer and the word numbering.
  void SetStop(const TStopFlag* stop);

 private:
  friend struct TSarventAccess;  // benchmarks feed tokens directly

  // Every member the window's thread uses comes before the pipe that
  // starts it and goes after the pipe has finished.
  TWindow window_;
  TNumberPipe pipe_;
  TWordNumbering numbering_;
  TLocaleRef locale_;

 public:
  std::u16string FileName;
  TTokenization ProcessText;
};

}  // namespace lexaret
