#include "run/ProcessingRun.h"

#include <cstdio>
#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "run/RunFiles.h"
#include "run/NumberLog.h"
#include "run/Sarvent.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {
namespace {

constexpr char kAverageHeader[] =
    "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\tAverage Entropy";

// Tracks the run's progress and passes it on to the observer.
struct TProgressTracker {
  TRunObserver observer;
  const TSarvent* sarvent = nullptr;
  TRunProgress progress;

  void Report() {
    if (sarvent != nullptr) {
      progress.seriesBytes = sarvent->SeriesBytes();
      progress.measuresBytes = sarvent->MeasuresBytes();
    }
    observer(progress);
  }
  void OnRead(TReadPhase phase, std::uint64_t bytes) {
    progress.checking = phase == TReadPhase::kChecking;
    // The check runs at memory speed: only the reading counts as work done.
    if (!progress.checking) {
      progress.bytesRead += bytes;
      progress.bytesDone += bytes;
    }
    Report();
  }
  void OnTokens(std::uint64_t tokens) {
    progress.tokens = tokens;
    Report();
  }
};

// What the first pass read of each entry, for the second pass to compare.
struct TFirstRead {
  bool found = false;
  std::u16string name;  // as opened
  TFileStamp stamp;
  std::uint64_t tokens = 0;
};

// The two passes over the list: records each entry's file in the first,
// and performs the second, refusing any file that is not what the first
// read.
class TPasses {
 public:
  TPasses(const TSarvent& sarvent, TProgressTracker& tracker, std::size_t entries)
      : sarvent_(sarvent), tracker_(tracker), first_(entries) {}

  // Called as each file is opened, before any of it is read: recorded in
  // the first pass, compared in a second pass that reads the files again.
  void OnOpened(std::u16string_view name, std::int32_t, const TFileStamp& stamp) {
    TFirstRead& entry = first_[tracker_.progress.entry];
    if (tracker_.progress.pass == 2) {
      if (entry.name != name || !(entry.stamp == stamp)) Changed(name);
      return;
    }
    entry.found = true;
    entry.name = name;
    entry.stamp = stamp;
  }
  // After an entry of the first pass: how many tokens it gave.
  void EntryRead(std::size_t index, std::uint64_t tokensBefore) {
    first_[index].tokens = sarvent_.TokensDelivered() - tokensBefore;
  }
  const std::vector<TFirstRead>& FirstReads() const { return first_; }

  // The second pass: the whole list once more through the same window, its
  // word numbers replayed from the first pass's `numbers` (or, without
  // them, every file read again). Nothing at all when an entry named no
  // file in the first pass. Every entry must still name a file, and each
  // file must be the one the first pass read (name, identity, size and time
  // of change), looked at where its tokens begin.
  void SecondPass(TSarvent& sarvent, TNumberLog* numbers, const std::vector<std::u16string>& list) {
    std::u16string resolved;
    bool allFound = true;
    for (const TFirstRead& entry : first_) allFound = allFound && entry.found;
    if (!allFound) {
      // Nothing, as long as an entry still names no file; but one that
      // names a file only now is a change.
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (!ResolveInputName(list[j], resolved)) return;
      }
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (!first_[j].found && ResolveInputName(list[j], resolved)) Changed(resolved);
      }
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
      if (!ResolveInputName(list[j], resolved)) Changed(first_[j].name);
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
      tracker_.progress.entry = j;
      tracker_.Report();
      const TFirstRead& entry = first_[j];
      if (!ResolveInputName(list[j], resolved)) Changed(entry.name);
      if (numbers == nullptr) {
        sarvent.TokenizeFile(list[j]);
        tracker_.progress.entriesDone = j + 1;
        continue;
      }
      const TFileStamp stamp = TInputFile(resolved, TInputKind::RegularFile).Stamp();
      if (entry.name != resolved || !(entry.stamp == stamp)) Changed(resolved);
      sarvent.Replay(*numbers, entry.tokens);
      tracker_.progress.bytesDone += stamp.size;
      tracker_.progress.entriesDone = j + 1;
    }
  }

 private:
  [[noreturn]] static void Changed(std::u16string_view name) { throw TError::CannotRead(name, kReasonChanged); }

  const TSarvent& sarvent_;
  TProgressTracker& tracker_;
  std::vector<TFirstRead> first_;
};

void WriteAveragesFile(const std::u16string& name, const std::vector<std::string>& lines, const TStopFlag* stop) {
  TReplacingFile file(name);
  file.Write("\xEF\xBB\xBF");
  for (const std::string& line : lines) {
    if (StopAsked(stop)) throw TError::Stopped();
    file.Write(line);
    file.Write("\r\n");
  }
  if (StopAsked(stop)) throw TError::Stopped();
  file.Commit();
}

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
    if (read.found && IsAResultFile(read.name)) {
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

// What the run will read: every file once in each pass, the second pass
// only when every entry names a file.
std::uint64_t BytesToDo(const std::vector<std::u16string>& list) {
  std::uint64_t bytes = 0;
  bool all = true;
  std::u16string resolved;
  for (const std::u16string& entry : list) {
    try {
      if (!ResolveInputName(entry, resolved)) {
        all = false;
        continue;
      }
    } catch (const TError&) {
      continue;  // the run will report it
    }
    bytes += FileSizeOf(resolved).value_or(0);
  }
  return bytes * (all ? 2 : 1);
}

// Both passes and the final files, with the series file held.
TRunReport RunBothPasses(const TRunSettings& settings, const TRunFiles& files, TSarvent& sarvent,
                         TRunObserver observer, const TStopFlag* stop) {
  TNumberLog numbers(FolderOf(settings.OutputStem), settings.NumbersInMemory);
  TProgressTracker tracker{observer, &sarvent, {}};
  tracker.progress.entries = settings.FileList.size();
  if (observer) tracker.progress.bytesTotal = BytesToDo(settings.FileList);
  TPasses passes(sarvent, tracker, settings.FileList.size());
  sarvent.SetStop(stop);
  sarvent.ProcessText.SetFileOpened(TTokenization::TFileOpened::Bind<&TPasses::OnOpened>(&passes));
  if (observer) {
    sarvent.ProcessText.SetReadProgress(TReadProgress::Bind<&TProgressTracker::OnRead>(&tracker));
    sarvent.SetTokenProgress(TWordNumbering::TTokenProgress::Bind<&TProgressTracker::OnTokens>(&tracker));
  }

  std::vector<std::string> averages, measureMeans;
  averages.push_back(kAverageHeader);
  measureMeans.push_back(sarvent.MeasureMeansHeader());

  // First pass: each entry alone, for its averages; every word number kept
  // for the second.
  TNumberLog* replay = settings.ReplayNumbers ? &numbers : nullptr;
  sarvent.SetNumberLog(replay);
  for (std::size_t j = 0; j < settings.FileList.size(); ++j) {
    const std::u16string& entry = settings.FileList[j];
    tracker.progress.entry = j;
    const std::uint64_t tokensBefore = sarvent.TokensDelivered();
    sarvent.TokenizeFile(entry);
    passes.EntryRead(j, tokensBefore);
    const std::string name = EncodeUtf8(entry);
    const std::string figures = sarvent.ExportAveragesAndResetThem();  // the tokens, then the averages
    if (settings.Measures != 0) {
      measureMeans.push_back(name + '\t' + figures.substr(0, figures.find('\t')) + '\t' +
                             sarvent.ExportMeasureMeansAndResetThem());
    }
    std::string line = name + '\t' + figures;
    averages.push_back(std::move(line));
    ++tracker.progress.entriesDone;
    tracker.progress.checking = false;
    tracker.Report();
  }

  sarvent.SetNumberLog(nullptr);
  numbers.Finish();

  // Second pass: the whole list once more, through the same window.
  tracker.progress.tokens = sarvent.TokensDelivered();  // exact, not the last 2^20th
  tracker.progress.pass = 2;
  tracker.progress.entriesDone = 0;
  tracker.progress.entry = 0;
  tracker.progress.checking = false;
  tracker.Report();
  sarvent.EndMeasureMeans();
  passes.SecondPass(sarvent, replay, settings.FileList);
  tracker.progress.entriesDone = settings.FileList.size();
  tracker.progress.checking = false;
  tracker.progress.writing = true;
  tracker.Report();

  sarvent.ExportToFile(stop);
  WriteAveragesFile(files.averages, averages, stop);
  if (settings.Measures != 0) WriteAveragesFile(files.measureMeans, measureMeans, stop);
  TRunReport report;
  report.warnings = WarningsOf(settings, passes.FirstReads());
  report.tokens = sarvent.TokensDelivered();
  return report;
}

}  // namespace

TRunReport RunProcessing(const TRunSettings& settings, TRunObserver observer, const TStopFlag* stop) {
  const TRunFiles files(settings);
  // Nothing is created before this has passed.
  CheckRunFiles(settings, files);
  TSarvent sarvent(settings.OutputStem, settings.CaseSensitive, settings.Format, settings.LagLength,
                   settings.OutputEvery, settings.Locale, settings.Measures);
  // Now that this run holds the series file, no other run writes under the
  // stem: whatever lies aside under its names was left by a killed one.
  CheckRunFilesAndClearLeftovers(settings, files);
  try {
    return RunBothPasses(settings, files, sarvent, observer, stop);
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
