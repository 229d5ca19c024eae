#include "run/ProcessingRun.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "stats/Sarvent.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {
namespace {

constexpr char kAverageHeader[] =
    "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\tAverage Entropy";

// Tracks the run's progress and passes it on to the observer.
struct TProgressTracker {
  TRunObserver observer;
  TRunProgress progress;

  void Report() const {
    if (observer.function != nullptr) observer.function(observer.receiver, progress);
  }
  static void OnRead(void* self, std::uint64_t bytes) {
    auto* tracker = static_cast<TProgressTracker*>(self);
    tracker->progress.bytesRead += bytes;
    tracker->Report();
  }
  static void OnTokens(void* self, std::uint64_t tokens) {
    auto* tracker = static_cast<TProgressTracker*>(self);
    tracker->progress.tokens = tokens;
    tracker->Report();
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

}  // namespace

void RunProcessing(const TRunSettings& settings, TRunObserver observer) {
  TSarvent sarvent(settings.OutputStem, settings.CaseSensitive, settings.Format, settings.LagLength,
                   settings.OutputEvery);
  TProgressTracker tracker{observer, {}};
  tracker.progress.entries = settings.FileList.size();
  if (observer.function != nullptr) {
    sarvent.ProcessText.SetReadProgress(TReadProgress{&tracker, &TProgressTracker::OnRead});
    sarvent.SetTokenProgress(TSarvent::TTokenProgress{&tracker, &TProgressTracker::OnTokens});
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

  sarvent.ExportToFile();
  WriteAveragesFile(settings.OutputStem + kAverageSuffix, averages);
}

std::vector<std::u16string> SplitFileList(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  SplitLines(text, lines);
  return std::vector<std::u16string>(lines.begin(), lines.end());
}

}  // namespace lexaret
