// TSarvent keeps the moving window of a processing run. It owns the run's
// tokenizer and the two halves of the token road behind it: the word
// numbering (TWordNumbering, on the tokenizer's thread: the dictionary and
// the push into the pipe) and the window (TWindow, on the pipe's thread:
// the counts, the three measures, the distributions and the per-file
// sums), and the sink that writes the window's records into the series
// (and measures) file. It turns the window's sums into the averages and
// distribution text. The run drives both halves through this object;
// nothing calls back from the tokenizer into the window, and the window is
// reached only after the pipe has been drained.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Stop.h"
#include "run/NumberPipe.h"
#include "run/PartNumbering.h"
#include "run/ResultFilesSink.h"
#include "stats/CountingStage.h"
#include "stats/Window.h"
#include "run/WordNumbering.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {

class TSarvent {
 public:
  // Creates the tokenizer (lowercasing when !CaseSensitive) and the series
  // file aFileName + "-Series.txt" with its header line. Throws
  // TError::CannotCreate when the series file cannot be created. Lowercasing,
  // number text and the distribution file's code page follow `locale` only.
  // With `measures` chosen, it also creates aFileName + "-Measures.txt".
  // Every record also goes to `also`, when given (arrays in memory), which
  // must outlive this object.
  // `sequence`: the measures of each text's order (MTLD, MSTTR), taken
  // with the per-text values.
  TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
           std::uint32_t aOutputEvery, TLocaleRef locale = ProcessLocale(), TMeasureSet measures = {},
           TWindowSink* also = nullptr, const TMeasureOptions& sequence = {});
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

  // ProcessText.TokenizeFile, then the text's end marked for the window,
  // not waited for: its figures come with TakeTexts. Fails as
  // TokenizeFile; the end is marked even for a name that names no file.
  bool ReadText(std::u16string_view Name);
  // Drains, then the figures of every text ended since the last call, in
  // order (throws the window's failure, as Drain).
  std::vector<TTextTotals> TakeTexts();

  // A text's averages (UTF-8, TABs between the token count and the three
  // averages, or three "N/A" when it delivered fewer tokens than the lag).
  std::string AveragesText(const TFileTotals& totals) const;
  // Values TAB-separated in the locale's number text, N/A for NaN (the
  // measure means and the whole-text values of TTextTotals).
  std::string ValuesText(const std::vector<double>& values) const;

  // The tokens since the last call as one text, ended and taken: its
  // averages text, then resets those sums. Drains first.
  std::string ExportAveragesAndResetThem();
  // That text's chosen measures' means (empty when none is chosen), after
  // ExportAveragesAndResetThem.
  std::string ExportMeasureMeansAndResetThem() { return ValuesText(exported_.means); }
  // The chosen measures over that whole text (N/A where undefined; empty
  // when none is chosen). After ExportAveragesAndResetThem.
  std::string ExportTextValuesAndResetThem() { return ValuesText(exported_.values); }
  // The per-text file's header: "File Name<TAB>Number Of Tokens", the
  // chosen measures' names, then those of the chosen measures of the texts' order.
  std::string PerTextHeader() const;

  // "File Name<TAB>Number Of Tokens<TAB>" and the chosen measures' names;
  // empty when none is chosen.
  std::string MeasureMeansHeader() const;
  // Every word number from now on is also kept in `log` (none: nullptr).
  void SetNumberLog(TNumberLog* log) { numbering_.SetLog(log); }
  // The next `count` numbers of `log` counted again, as if their tokens were
  // read once more. Not waited for: the window may still be counting them
  // on return (the second pass needs no figures of a file, so it waits
  // once, at its end); a failure throws the window's first, as TokenizeFile.
  void Replay(TNumberLog& log, std::uint64_t count);
  // After a failure met while the window may still be counting: the
  // window's own failure when it has one (it came at an earlier token).
  std::exception_ptr WindowFailure() { return pipe_.DrainQuietly(); }
  // Drains, then tells the window that no more measure means will be asked
  // for (before the second pass).
  void EndMeasureMeans() {
    Drain();
    counting_.EndTextMeasures();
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
  std::uint64_t SeriesBytes() const { return files_.SeriesBytes(); }
  // The measures file's size so far (0 without measures); any thread may ask.
  std::uint64_t MeasuresBytes() const { return files_.MeasuresBytes(); }
  // Tokens delivered by the tokenizer so far (counted or on their way).
  std::uint64_t TokensDelivered() const { return numbering_.Tokens(); }
  void SetTokenProgress(TWordNumbering::TTokenProgress progress) { numbering_.SetTokenProgress(progress); }
  // The stop flag for the tokenizer and the word numbering.
  void SetStop(const TStopFlag* stop);
  // ReadText of the entries of `list` in its order (none: nullptr) reads
  // files ahead of their turn on the threads SetThreads gave, each whole
  // (one of more than a piece is read in its turn, in parts); `list` must
  // outlive the reading. Every number, and so every result, is the same.
  void ReadAhead(const std::vector<std::u16string>* list);
  // A file of more than one piece is scanned and looked up on `threads`
  // threads besides the reading one (run/PartNumbering.h); 1, the default,
  // keeps it all on the reading thread. The numbers, and so every result,
  // are the same.
  void SetThreads(unsigned threads);

 private:
  friend struct TSarventAccess;  // benchmarks feed tokens directly

  // Both sinks of the window's records, in order.
  struct TTee final : TWindowSink {
    TTee(TWindowSink& first, TWindowSink* second) : files(first), also(second) {}
    void Window(const TWindowRecord& record) override {
      files.Window(record);
      also->Window(record);
    }
    void Flush() override {
      files.Flush();
      also->Flush();
    }
    void Restart() override {
      files.Restart();
      also->Restart();
    }
    TWindowSink& files;
    TWindowSink* also;
  };

  // Every member the window's thread uses comes before the pipe that
  // starts it and goes after the pipe has finished.
  TResultFilesSink files_;
  TTee tee_;
  TWindow window_;
  TMeasureSet measures_;
  TCountingStage counting_;  // the window, and each text's values
  TMeasureOptions sequenceMeasures_;
  TNumberPipe pipe_;
  TWordNumbering numbering_;
  std::unique_ptr<TPartNumbering> parts_;
  unsigned threads_ = 1;
  // Reading ahead: the list, the next entry ReadText reads and the next to
  // be handed to aheadFiles_.
  const std::vector<std::u16string>* ahead_ = nullptr;
  std::size_t aheadNext_ = 0, aheadHanded_ = 0;
  std::unique_ptr<TPartNumbering> aheadFiles_;
  bool ReadNextAhead(std::u16string_view Name);
  TLocaleRef locale_;
  TTextTotals exported_;  // the text the Export calls speak of

 public:
  std::u16string FileName;
  TTokenization ProcessText;
};

}  // namespace lexaret
