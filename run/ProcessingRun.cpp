#include "run/ProcessingRun.h"

#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "stats/NumberLog.h"
#include "stats/Sarvent.h"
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
    if (sarvent != nullptr) progress.seriesBytes = sarvent->SeriesBytes();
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

// Watches the files of both passes: records each entry's file in the first
// and refuses, in the second, any that is not what the first read.
class TInputWatch {
 public:
  TInputWatch(const TSarvent& sarvent, TProgressTracker& tracker, std::size_t entries)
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

// A result file that is also one of the run's inputs would be emptied or
// replaced by the run, or read while it is written: refuse the run. Looked
// at before any file is touched, and again once the series file is created
// and held, so that a link at a result's name, dangling until then, leads
// to the file it now is.
void CheckNoInputIsAResult(const TRunSettings& settings) {
  std::vector<std::pair<TFileIdentity, std::u16string>> results;
  for (const char16_t* suffix : {kSeriesSuffix, kDistributionSuffix, kAverageSuffix, kMeasuresSuffix,
                                 kMeasuresAverageSuffix}) {
    const bool measuresFile = suffix == kMeasuresSuffix || suffix == kMeasuresAverageSuffix;
    if (measuresFile && settings.Measures == 0) continue;
    std::u16string name = settings.OutputStem + suffix;
    if (std::optional<TFileIdentity> identity = IdentifyFile(name)) results.emplace_back(*identity, std::move(name));
  }
  if (results.empty()) return;
  std::u16string resolved;
  for (const std::u16string& entry : settings.FileList) {
    try {
      if (!ResolveInputName(entry, resolved)) continue;
    } catch (const TError&) {
      continue;  // reading it will report this, after the check
    }
    const std::optional<TFileIdentity> input = IdentifyFile(resolved);
    if (!input) continue;
    for (const auto& [identity, name] : results) {
      if (identity == *input) throw TError::CannotCreate(name, kReasonAlsoInput);
    }
  }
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

}  // namespace

void RunProcessing(const TRunSettings& settings, TRunObserver observer, const TStopFlag* stop) {
  CheckNoInputIsAResult(settings);
  TSarvent sarvent(settings.OutputStem, settings.CaseSensitive, settings.Format, settings.LagLength,
                   settings.OutputEvery, settings.Locale, settings.Measures);
  CheckNoInputIsAResult(settings);
  // Files left aside by a run that was killed while writing them.
  const std::u16string distributionName = settings.OutputStem + kDistributionSuffix;
  const std::u16string averagesName = settings.OutputStem + kAverageSuffix;
  const std::u16string measureMeansName = settings.OutputStem + kMeasuresAverageSuffix;
  RemoveFileQuietly(distributionName + kPartialSuffix);
  RemoveFileQuietly(averagesName + kPartialSuffix);
  RemoveFileQuietly(settings.OutputStem + kNumbersSuffix);
  TNumberLog numbers(settings.OutputStem + kNumbersSuffix, settings.NumbersInMemory);
  if (settings.Measures != 0) RemoveFileQuietly(measureMeansName + kPartialSuffix);

  TProgressTracker tracker{observer, &sarvent, {}};
  tracker.progress.entries = settings.FileList.size();
  if (observer) tracker.progress.bytesTotal = BytesToDo(settings.FileList);
  TInputWatch watch(sarvent, tracker, settings.FileList.size());
  sarvent.SetStop(stop);
  sarvent.ProcessText.SetFileOpened(TTokenization::TFileOpened::Bind<&TInputWatch::OnOpened>(&watch));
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
    watch.EntryRead(j, tokensBefore);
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
  watch.SecondPass(sarvent, replay, settings.FileList);
  tracker.progress.entriesDone = settings.FileList.size();
  tracker.progress.checking = false;
  tracker.progress.writing = true;
  tracker.Report();

  sarvent.ExportToFile(stop);
  WriteAveragesFile(averagesName, averages, stop);
  if (settings.Measures != 0) WriteAveragesFile(measureMeansName, measureMeans, stop);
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
