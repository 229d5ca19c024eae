// lexaret-batch: the processing run from the command line, for scripts and
// large corpora. It maps its arguments to the run's settings, calls the same
// run as the Process button, and prints "Done!" or the error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/CorpusMode.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/StopSignals.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"
#include "run/OutputProjection.h"

namespace {

using lexaret::TRunProgress;

// Progress on standard error, at most five times a second.
struct TProgressLine {
  std::chrono::steady_clock::time_point last{};
  bool shown = false;

  void Show(const TRunProgress& progress) {
    auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(200)) return;
    last = now;
    shown = true;
    const double megabytes = static_cast<double>(progress.bytesRead) / 1e6;
    const double millions = static_cast<double>(progress.tokens) / 1e6;
    char share[16] = "";
    if (progress.bytesTotal > 0) {
      const double done = static_cast<double>(progress.bytesDone) / static_cast<double>(progress.bytesTotal);
      std::snprintf(share, sizeof share, "%5.1f %%, ", 100 * std::min(1.0, done));
    }
    char line[200];
    if (progress.checking) {
      std::snprintf(line, sizeof line, "\r%spass %d: checking file %zu of %zu, %.1f M tokens          ", share,
                    progress.pass, progress.entry + 1, progress.entries, millions);
    } else {
      const std::size_t entry = progress.pass == 1 ? progress.entriesDone : progress.entry;
      std::snprintf(line, sizeof line, "\r%spass %d: file %zu of %zu, %.1f MB read, %.1f M tokens   ", share,
                    progress.pass, std::min(entry + 1, progress.entries), progress.entries, megabytes, millions);
    }
    lexaret::WriteText(2, line);
  }
  void Clear() const {
    if (shown) lexaret::WriteText(2, "\r" + std::string(70, ' ') + "\r");
  }
};

// What the run reports: a run whose files would be huge is told of at its
// first report, from the sizes its start found (no file looked at twice);
// it goes on (a script asked for it), and Ctrl+C stops it. The progress
// line where standard error is a terminal.
struct TBatchObserver {
  const lexaret::TRunSettings& settings;
  TProgressLine* line;  // none: no progress shown
  bool told = false;
  void Observe(const lexaret::TRunProgress& progress) {
    if (!told) {
      told = true;
      const std::string huge = lexaret::HugeOutputWarning(lexaret::ProjectOutputOfBytes(settings, progress.textBytes));
      if (!huge.empty()) std::fprintf(stderr, "lexaret-batch: warning: %s\n", huge.c_str());
    }
    if (line != nullptr) line->Show(progress);
  }
};

}  // namespace

int main(int argc, char** argv) {
  lexaret::SetProcessLocale(lexaret::ReadLocaleFromEnvironment());

  lexaret::TBatchOptions options;
  std::string usageError;
  if (!lexaret::ParseBatchOptions(lexaret::CommandLineArguments(argc, argv), options, usageError)) {
    lexaret::WriteText(2, "lexaret-batch: " + usageError + "\n\n" + lexaret::BatchUsage());
    return 2;
  }
  if (options.help) {
    lexaret::WriteText(1, lexaret::BatchUsage());
    return 0;
  }
  if (options.version) {
    lexaret::WriteText(1, "lexaret-batch " LEXARET_VERSION "\n");
    return 0;
  }

  // Ctrl+C and SIGTERM stop the run like a failure: the series keeps its
  // lines, and no distribution or averages file is written.
  static lexaret::TStopFlag stop{false};
  lexaret::StopOnSignals(stop);
  if (options.perTextOnly) return lexaret::RunCorpusMode(options, stop);

  TProgressLine progress;
  lexaret::TRunReport report;
  // However the run ends, its files are as they stay once it returns.
  struct TUnwound {
    ~TUnwound() { lexaret::RunHasUnwound(); }
  };
  std::vector<std::string> folderWarnings;
  try {
    TUnwound unwound;
    options.settings.FileList = lexaret::ExpandInputs(options.inputs, folderWarnings, options.recursive);
    TBatchObserver observer{options.settings, lexaret::IsTerminal(2) ? &progress : nullptr};
    report = lexaret::RunProcessing(options.settings, lexaret::TRunObserver::Bind<&TBatchObserver::Observe>(&observer),
                                    &stop);
    // What the folders left out comes first, as the list gave them.
    report.warnings.insert(report.warnings.begin(), folderWarnings.begin(), folderWarnings.end());
  } catch (const lexaret::TError& error) {
    progress.Clear();
    lexaret::WriteText(2, lexaret::ErrorForDisplay(error) + "\n");
    if (error.IsStop()) return lexaret::ReceivedStopSignal() == lexaret::TStopSignal::kTerminate ? 143 : 130;
    return 1;
  } catch (const std::bad_alloc&) {
    progress.Clear();
    lexaret::WriteText(2, "Out of memory.\n");
    return 1;
  } catch (const std::exception& error) {
    // As the window does: any failure is reported, never a crash.
    progress.Clear();
    lexaret::WriteText(2, lexaret::MessageForDisplay(error.what()) + "\n");
    return 1;
  }
  progress.Clear();
  lexaret::WriteText(1, "Done!\n");
  // The files are what they must be; what the user should know goes where
  // a script's reader looks for trouble.
  if (!report.warnings.empty()) {
    std::string text = "With warnings:\n";
    for (const std::string& warning : report.warnings) text += warning + "\n";
    lexaret::WriteText(2, text);
    if (options.strict) return 1;
  }
  return 0;
}
