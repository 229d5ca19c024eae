#include "run/ProcessingRun.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "numeric/NumberText.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "run/RunFiles.h"
#include "run/SettingsFile.h"
#include "run/NumberLog.h"
#include "run/ParallelFor.h"
#include "run/Sarvent.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {
namespace {

constexpr char kAverageHeader[] =
    "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\tAverage Entropy";

// What the first pass read of each entry, for the second pass to compare.
struct TFirstRead {
  bool found = false;
  std::u16string name;  // as opened
  TFileStamp stamp;
  std::uint64_t tokens = 0;
  bool resultFile = false;  // begins as a result file of Lexaret does
};

[[noreturn]] void Changed(std::u16string_view name) { throw TError::CannotRead(name, kReasonChanged); }

// What the user should know of a run that computed less than asked for;
// the result files are as they must be either way.
std::vector<std::string> WarningsOf(const TRunSettings& settings, const std::vector<TFirstRead>& reads) {
  std::vector<std::string> warnings;
  if (settings.FileList.empty()) warnings.push_back("The list of files is empty.");
  bool missing = false;
  for (std::size_t j = 0; j < settings.FileList.size(); ++j) {
    const std::string entry = "\"" + EncodeUtf8(settings.FileList[j]) + "\"";
    const TFirstRead& read = reads[j];
    if (!read.found) {
      warnings.push_back(entry + " names no file.");
      missing = true;
    } else if (read.tokens == 0) {
      warnings.push_back(entry + " gave no token.");
    } else if (read.tokens < settings.LagLength) {
      warnings.push_back(entry + " has " + std::to_string(read.tokens) + " tokens, fewer than the lag of " +
                         std::to_string(settings.LagLength) + ": its averages are N/A.");
    }
    if (read.resultFile) {
      warnings.push_back(entry + " is a result file of Lexaret, counted as a text.");
    }
  }
  if (missing && !settings.FileList.empty()) {
    warnings.push_back("As a file was missing, the second pass read nothing (the series and distributions hold the "
                       "first pass alone).");
  }
  return warnings;
}

// After a stop: the files written during the run stay as far as they got.
std::string KeptAfterStop(const TRunFiles& files, const TSarvent& sarvent) {
  const auto size = [](std::uint64_t bytes) {
    char text[32];
    if (bytes >= 1000000) {
      std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    } else {
      std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    }
    return std::string(text);
  };
  std::string kept = "Kept, unfinished: \"" + EncodeUtf8(FullPath(files.series)) + "\" (" + size(sarvent.SeriesBytes()) + ")";
  if (!files.measures.empty()) {
    kept += ", \"" + EncodeUtf8(FullPath(files.measures)) + "\" (" + size(sarvent.MeasuresBytes()) + ")";
  }
  return kept + ".";
}

std::u16string ScratchFolderOf(const TRunSettings& settings) {
  return settings.ScratchFolder.empty() ? FolderOf(settings.OutputStem) : settings.ScratchFolder;
}

// The first pass's word numbers take about 1.4 bytes a token past what
// memory holds. A run whose files' text could not fit there even at a
// token in eight bytes (longer than most languages' words and their space)
// is refused before anything is read, naming the folder; one that fails
// later still fails as it writes, with the same error.
constexpr std::uint64_t kLogBytesPerTenTokens = 14, kFewestBytesPerToken = 8;
void CheckScratchRoom(const TRunSettings& settings, std::uint64_t bytes) {
  const std::uint64_t tokens = bytes / kFewestBytesPerToken;
  const std::uint64_t log = tokens / 10 * kLogBytesPerTenTokens;
  if (log <= settings.NumbersInMemory) return;
  const std::u16string folder = ScratchFolderOf(settings);
  const std::optional<std::uint64_t> free = FreeBytes(folder);
  const std::uint64_t needed = log - settings.NumbersInMemory;
  if (!free || *free >= needed) return;
  const auto megabytes = [](std::uint64_t b) {
    return b < 1000000 ? std::to_string((b + 999) / 1000) + " kB" : std::to_string((b + 999999) / 1000000) + " MB";
  };
  throw TError::CannotKeepNumbers(folder, "The first pass's word numbers need about " + megabytes(needed) +
                                              " there and " + megabytes(*free) + " are free")
      .WithDetail("--scratch-dir DIR (in lexaret-batch) keeps them in another folder.");
}

// One run, from the series file held to the final files: it keeps which
// pass and which entry it is in, what the first pass read of each entry,
// and the lists of averages; the progress it reports is made from these.
class TRun {
 public:
  TRun(const TRunSettings& settings, const TRunFiles& files, TSarvent& sarvent, TRunObserver observer,
       const TStopFlag* stop, std::uint64_t bytesTotal, std::uint64_t textBytes, unsigned threads)
      : settings_(settings), files_(files), sarvent_(sarvent), observer_(observer), stop_(stop),
        bytesTotal_(bytesTotal), textBytes_(textBytes), threads_(threads), first_(settings.FileList.size()) {}

  TRunReport Perform() {
    TNumberLog numbers(ScratchFolderOf(settings_), settings_.NumbersInMemory);
    TNumberLog* replay = settings_.ReplayNumbers ? &numbers : nullptr;
    sarvent_.SetStop(stop_);
    sarvent_.ProcessText.SetFileOpened(TTokenization::TFileOpened::Bind<&TRun::OnOpened>(this));
    if (observer_) {
      sarvent_.ProcessText.SetReadProgress(TReadProgress::Bind<&TRun::OnRead>(this));
      sarvent_.SetTokenProgress(TWordNumbering::TTokenProgress::Bind<&TRun::OnTokens>(this));
    }
    FirstPass(replay);
    numbers.Finish();
    SecondPass(replay);
    writing_ = true;
    Report();
    sarvent_.ExportToFile(stop_);
    WriteResultLines(files_.averages, averages_, stop_);
    if (!settings_.Measures.Empty()) WriteResultLines(files_.measureMeans, measureMeans_, stop_);
    if (!files_.perText.empty()) WriteResultLines(files_.perText, perText_, stop_);
    WriteResultLines(files_.settings, SettingsFileLines(settings_), stop_);
    TRunReport report;
    report.warnings = WarningsOf(settings_, first_);
    report.tokens = sarvent_.TokensDelivered();
    return report;
  }

 private:
  // Each entry alone, for its averages; every word number kept in
  // `numbers` for the second pass. The window takes each entry's figures
  // at its end on its own; they are asked for every few thousand entries
  // (so that they do not pile up) and after the last.
  void FirstPass(TNumberLog* numbers) {
    constexpr std::size_t kTextsAtOnce = 4096;
    averages_.push_back(kAverageHeader);
    measureMeans_.push_back(sarvent_.MeasureMeansHeader());
    perText_.push_back(sarvent_.PerTextHeader());
    sarvent_.SetNumberLog(numbers);
    // Small files are read ahead on the run's threads; ended however the
    // pass ends.
    struct TAhead {
      TSarvent& sarvent;
      ~TAhead() { sarvent.ReadAhead(nullptr); }
    } ahead{sarvent_};
    sarvent_.ReadAhead(&settings_.FileList);
    for (entry_ = 0; entry_ < settings_.FileList.size(); ++entry_) {
      const std::uint64_t tokensBefore = sarvent_.TokensDelivered();
      sarvent_.ReadText(settings_.FileList[entry_]);
      first_[entry_].tokens = sarvent_.TokensDelivered() - tokensBefore;
      first_[entry_].resultFile =
          first_[entry_].found && BeginsLikeAResultFile(sarvent_.ProcessText.FileBeginning());
      entriesDone_ = entry_ + 1;
      checking_ = false;
      Report();
      if (entriesDone_ % kTextsAtOnce == 0) AddLines(sarvent_.TakeTexts());
    }
    AddLines(sarvent_.TakeTexts());
    sarvent_.SetNumberLog(nullptr);
  }
  // The next entries' lines of the averages, measure means and per-text
  // files, from their figures.
  void AddLines(const std::vector<TTextTotals>& texts) {
    for (const TTextTotals& text : texts) {
      const std::string name = EncodeUtf8(settings_.FileList[averages_.size() - 1]);
      std::string tokens;
      AppendWhole(tokens, text.totals.tokens);
      if (!settings_.Measures.Empty()) measureMeans_.push_back(name + '\t' + tokens + '\t' + sarvent_.ValuesText(text.means));
      if (!files_.perText.empty()) perText_.push_back(name + '\t' + tokens + '\t' + sarvent_.ValuesText(text.values));
      averages_.push_back(name + '\t' + sarvent_.AveragesText(text.totals));
    }
  }

  // The whole list once more through the same window, its word numbers
  // replayed from the first pass's `numbers` (or, without them, every file
  // read again). Nothing at all when an entry named no file in the first
  // pass. Every entry must still name a file, and each file must be the one
  // the first pass read (name, identity, size and time of change): a file
  // read again is looked at where its tokens begin, a replayed one once all
  // the numbers are replayed, so that a change at any time since the first
  // pass read it is seen.
  void SecondPass(TNumberLog* numbers) {
    tokens_ = sarvent_.TokensDelivered();  // exact, not the last 2^20th
    pass_ = 2;
    entriesDone_ = entry_ = 0;
    checking_ = false;
    Report();
    sarvent_.EndMeasureMeans();
    const std::vector<std::u16string>& list = settings_.FileList;
    std::vector<std::u16string> resolved(list.size());
    const bool allFound = std::all_of(first_.begin(), first_.end(), [](const TFirstRead& read) { return read.found; });
    if (!allFound) {
      // Nothing, as long as an entry still names no file; but one that
      // names a file only now is a change, and so is a file gone.
      std::vector<char> names(list.size());
      for (std::size_t j = 0; j < list.size(); ++j) names[j] = ResolveInputName(list[j], resolved[j]);
      if (std::find(names.begin(), names.end(), 0) != names.end()) return;
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (!first_[j].found) Changed(resolved[j]);
      }
    }
    // Otherwise each file is looked at once, where its tokens begin.
    // Replayed files are not waited for one by one; a failure met here
    // gives way to the window's, which came at an earlier token.
    try {
      for (entry_ = 0; entry_ < list.size(); ++entry_) {
        Report();
        const TFirstRead& read = first_[entry_];
        if (numbers == nullptr) {
          // Looked at again where its tokens begin: it may have gone since.
          if (!ResolveInputName(list[entry_], resolved[entry_])) Changed(read.name);
          sarvent_.TokenizeFile(list[entry_]);  // compared as it is opened
        } else {
          sarvent_.Replay(*numbers, read.tokens);
          bytesDone_ += read.stamp.size;
        }
        entriesDone_ = entry_ + 1;
      }
      // A replayed file is looked at once its numbers have all been
      // replayed, every file at once on the run's threads: one gone or
      // changed at any time since the first pass read it fails the run, the
      // first in the list's order, before anything is written.
      if (numbers != nullptr) LookAgain(list, resolved);
      sarvent_.Drain();
    } catch (...) {
      if (std::exception_ptr windowFailure = sarvent_.WindowFailure()) std::rethrow_exception(windowFailure);
      throw;
    }
    checking_ = false;
  }

  // Each replayed file as it is now, against what the first pass read.
  void LookAgain(const std::vector<std::u16string>& list, std::vector<std::u16string>& resolved) {
    std::vector<std::optional<TFileStamp>> stamps(list.size());
    std::vector<std::exception_ptr> unexaminable(list.size());
    ParallelFor(list.size(), threads_, [&](std::size_t k) {
      try {
        stamps[k] = ResolveInputStamp(list[k], resolved[k]);
      } catch (const TError&) {
        unexaminable[k] = std::current_exception();
      }
    });
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (unexaminable[k]) std::rethrow_exception(unexaminable[k]);
      const TFirstRead& read = first_[k];
      if (!stamps[k]) Changed(read.name);
      if (read.name != resolved[k] || !(read.stamp == *stamps[k])) Changed(resolved[k]);
    }
  }

  // Each file as it is opened, before any of it is read: recorded in the
  // first pass, compared in a second pass that reads the files again.
  void OnOpened(std::u16string_view name, std::int32_t, const TFileStamp& stamp) {
    TFirstRead& read = first_[entry_];
    if (pass_ == 2) {
      if (read.name != name || !(read.stamp == stamp)) Changed(name);
      return;
    }
    read.found = true;
    read.name = name;
    read.stamp = stamp;
  }
  void OnRead(TReadPhase phase, std::uint64_t bytes) {
    checking_ = phase == TReadPhase::kChecking;
    // The check runs at memory speed: only the reading counts as work done.
    if (!checking_) {
      bytesRead_ += bytes;
      bytesDone_ += bytes;
    }
    Report();
  }
  void OnTokens(std::uint64_t tokens) {
    tokens_ = tokens;
    Report();
  }

  void Report() {
    if (!observer_) return;
    TRunProgress progress;
    progress.pass = pass_;
    progress.entriesDone = entriesDone_;
    progress.entries = settings_.FileList.size();
    progress.entry = std::min(entry_, settings_.FileList.size());
    progress.checking = checking_;
    progress.writing = writing_;
    progress.bytesRead = bytesRead_;
    progress.tokens = tokens_;
    progress.bytesDone = bytesDone_;
    progress.bytesTotal = bytesTotal_;
    progress.textBytes = textBytes_;
    progress.seriesBytes = sarvent_.SeriesBytes();
    progress.measuresBytes = sarvent_.MeasuresBytes();
    observer_(progress);
  }

  const TRunSettings& settings_;
  const TRunFiles& files_;
  TSarvent& sarvent_;
  TRunObserver observer_;
  const TStopFlag* stop_;
  // Where the run is.
  int pass_ = 1;
  std::size_t entry_ = 0;        // being read
  std::size_t entriesDone_ = 0;  // finished in this pass
  bool checking_ = false;        // the entry's UTF-8 is being checked
  bool writing_ = false;         // the final files are being written
  std::uint64_t bytesRead_ = 0, bytesDone_ = 0, bytesTotal_, textBytes_, tokens_ = 0;
  unsigned threads_;  // for the looks at many files
  std::vector<TFirstRead> first_;
  std::vector<std::string> averages_, measureMeans_, perText_;
};

}  // namespace

// The merge on the reading thread and the window bound a large file's
// first pass from about four workers on: more would take memory (two
// parts and a dictionary each) and processor time for nothing.
constexpr unsigned kMostDefaultThreads = 4;

TRunReport RunProcessing(const TRunSettings& settings, TRunObserver observer, const TStopFlag* stop) {
  CheckEntryNames(settings.FileList);
  const TRunFiles files(settings);
  // The list as it stands at the start; nothing is created before the
  // check has passed.
  const unsigned threads = settings.Threads != 0 ? settings.Threads : std::min(UsableProcessors(), kMostDefaultThreads);
  const std::vector<TResolvedEntry> entries = ResolveEntries(settings.FileList, threads);
  if (observer) {
    // Before anything is refused or read: what the start found.
    TRunProgress start;
    start.entries = settings.FileList.size();
    start.bytesTotal = BytesToDo(entries);
    start.textBytes = TextBytes(entries);
    observer(start);
  }
  CheckRunFiles(entries, files);
  if (settings.ReplayNumbers) {
    std::uint64_t bytes = 0;  // of one pass
    for (const TResolvedEntry& entry : entries) bytes += entry.found ? entry.size : 0;
    CheckScratchRoom(settings, bytes);
  }
  TMeasureOptions sequence = settings.MeasureOptions;
  if (sequence.segment == 0) sequence.segment = std::max<std::uint32_t>(1, settings.LagLength);
  TSarvent sarvent(settings.OutputStem, settings.CaseSensitive, settings.Format, settings.LagLength,
                   settings.OutputEvery, settings.Locale, settings.Measures, nullptr, sequence);
  sarvent.SetThreads(threads);
  // Now that this run holds the series file, no other run writes under the
  // stem: whatever lies aside under its names was left by a killed one.
  CheckRunFilesAndClearLeftovers(entries, files);
  try {
    return TRun(settings, files, sarvent, observer, stop, observer ? BytesToDo(entries) : 0,
                observer ? TextBytes(entries) : 0, threads)
        .Perform();
  } catch (const TError& error) {
    if (error.IsStop()) throw error.WithDetail(KeptAfterStop(files, sarvent));
    if (settings.LagLength == 0 && error.Detail().empty()) throw error.WithDetail("The lag must be at least 1.");
    throw;
  }
}

std::string DoneMessage(const TRunReport& report, std::size_t most) {
  std::string message = "Done!";
  if (report.warnings.empty()) return message;
  message += "\nWith warnings:";
  for (std::size_t k = 0; k < report.warnings.size() && k < most; ++k) message += "\n" + report.warnings[k];
  if (report.warnings.size() > most) {
    message += "\n... and " + std::to_string(report.warnings.size() - most) + " more.";
  }
  return message;
}

std::vector<std::u16string> SplitFileList(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  SplitLines(text, lines);
  return std::vector<std::u16string>(lines.begin(), lines.end());
}

std::vector<std::u16string> SplitEditorFileList(std::u16string_view text) {
  std::vector<std::u16string> entries;
  std::u16string entry;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'\0') break;  // as in a list file: the text ends here
    if (unit == u'\r' || unit == u'\n' || unit == u'\u2029') {
      entries.push_back(std::move(entry));
      entry.clear();
      if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      continue;
    }
    entry += unit;
  }
  // A break at the very end starts no empty last entry.
  if (!entry.empty()) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace lexaret
