#include "run/ProcessingRun.h"

#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "stats/Sarvent.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {
namespace {

constexpr char kAverageHeader[] =
    "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\tAverage Entropy";

// Tracks the run's progress, passes it on to the observer and looks at the
// stop flag.
struct TProgressTracker {
  TRunObserver observer;
  const TStopFlag* stop;
  TRunProgress progress;

  void Report() const {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw TError::Stopped();
    if (observer) observer(progress);
  }
  void OnRead(std::uint64_t bytes) {
    progress.bytesRead += bytes;
    Report();
  }
  void OnTokens(std::uint64_t tokens) {
    progress.tokens = tokens;
    Report();
  }
};

void WriteAveragesFile(const std::u16string& name, const std::vector<std::string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  TOutputFile file(name);
  file.Write(bytes);
  file.Close();
}

// A result file that is also one of the run's inputs would be emptied
// before it is read: refuse the run before any file is touched.
void CheckNoInputIsAResult(const TRunSettings& settings) {
  std::vector<std::pair<TFileIdentity, std::u16string>> results;
  for (const char16_t* suffix : {kSeriesSuffix, kDistributionSuffix, kAverageSuffix}) {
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

}  // namespace

void RunProcessing(const TRunSettings& settings, TRunObserver observer, const TStopFlag* stop) {
  CheckNoInputIsAResult(settings);
  TSarvent sarvent(settings.OutputStem, settings.CaseSensitive, settings.Format, settings.LagLength,
                   settings.OutputEvery, settings.Locale);
  TProgressTracker tracker{observer, stop, {}};
  tracker.progress.entries = settings.FileList.size();
  if (observer || stop != nullptr) {
    sarvent.ProcessText.SetReadProgress(TReadProgress::Bind<&TProgressTracker::OnRead>(&tracker));
    sarvent.SetTokenProgress(TSarvent::TTokenProgress::Bind<&TProgressTracker::OnTokens>(&tracker));
  }

  std::vector<std::string> averages;
  averages.push_back(kAverageHeader);

  // First pass: each entry alone, for its averages.
  for (const std::u16string& entry : settings.FileList) {
    sarvent.ProcessText.TokenizeFile(entry);
    std::string line = EncodeUtf8(entry);
    line += '\t';
    line += sarvent.ExportAveragesAndResetThem();
    averages.push_back(std::move(line));
    ++tracker.progress.entriesDone;
    tracker.Report();
  }

  // Second pass: the whole list once more, through the same window (nothing
  // at all when any entry names no file).
  tracker.progress.pass = 2;
  tracker.progress.entriesDone = 0;
  tracker.Report();
  sarvent.ProcessText.TokenizeListOfFiles(settings.FileList);
  tracker.Report();

  sarvent.ExportToFile();
  WriteAveragesFile(settings.OutputStem + kAverageSuffix, averages);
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
