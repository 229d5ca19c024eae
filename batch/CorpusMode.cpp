/*
 * Runs a corpus of texts measured one by one and turns the outcome into console text and an exit
 * status. The texts come either from one corpus file or from a stream of entries filled in
 * command-line order, and RunCorpus gets exactly one of the two. Progress comes back through a
 * callback to a line object that outlives the try block, so that the handlers can wipe the line
 * before they print. The status is 0 for success, 1 for a failure or for warnings under --strict,
 * and 130 or 143 for a stop.
 */
#include "batch/CorpusMode.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/StopSignals.h"
#include "run/CorpusFile.h"
#include "run/CorpusRun.h"
#include "run/EntryStream.h"

namespace lexaret {
namespace {

// "texts done of all (share), tokens, time left", at most twice a second
// (and at the end), over itself on a terminal, a line each elsewhere.
class TCorpusProgressLine {
 public:
  explicit TCorpusProgressLine(bool terminal) : terminal_(terminal), start_(std::chrono::steady_clock::now()) {}
  void Show(const TCorpusProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(500) && progress.textsDone < progress.texts) return;
    last_ = now;
    shown_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[200];
    if (progress.texts == 0) {  // a corpus file: how many texts it holds is not known
      std::snprintf(line, sizeof line, "%stexts %zu, %.1f M tokens   %s", terminal_ ? "\r" : "", progress.textsDone,
                    static_cast<double>(progress.tokens) / 1e6, terminal_ ? "" : "\n");
      WriteText(2, line);
      return;
    }
    const double share = static_cast<double>(progress.textsDone) / static_cast<double>(progress.texts);
    char left[32] = "";
    // With no text done the share is 0 and the estimate would divide by it.
    if (progress.textsDone > 0 && progress.textsDone < progress.texts) {
      // Assumes that the rest goes at the pace so far: 25 of 100 texts in 30 s gives 30 / 0.25 -
      // 30, so 90 s left.
      std::snprintf(left, sizeof left, ", %.0f s left", seconds / share - seconds);
    }
    std::snprintf(line, sizeof line, "%stexts %zu of %zu (%.1f %%), %.1f M tokens%s   %s", terminal_ ? "\r" : "",
                  progress.textsDone, progress.texts, 100 * share, static_cast<double>(progress.tokens) / 1e6, left,
                  terminal_ ? "" : "\n");
    WriteText(2, line);
  }
  void Clear() const {
    // Elsewhere than on a terminal each report has ended its own line, and there is nothing to
    // wipe.
    if (shown_ && terminal_) WriteText(2, "\r" + std::string(78, ' ') + "\r");
  }

 private:
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace

int RunCorpusMode(TBatchOptions& options, TStopFlag& stop) {
  const bool terminal = IsTerminal(2);
  TCorpusProgressLine line(terminal);
  std::function<void(const TCorpusProgress&)> progress;
  // Left empty when nobody is to see progress. The lambda holds `line` by reference, so `line`
  // must outlive the run.
  if (terminal || options.progress) progress = [&line](const TCorpusProgress& p) { line.Show(p); };
  TCorpusReport report;
  struct TUnwound {
    ~TUnwound() { RunHasUnwound(); }
  };
  try {
    // Declared first so that it is destroyed last: RunHasUnwound is called after the corpus file
    // and the entries are gone, and before a handler below prints.
    TUnwound unwound;
    std::vector<std::string> folderWarnings;
    std::unique_ptr<TCorpusFile> corpus;
    TEntryStream entries;
    if (!options.corpusFile.empty()) {
      const TCorpusFormat format = options.corpusFormat == "tsv"     ? TCorpusFormat::kTsv
                                   : options.corpusFormat == "jsonl" ? TCorpusFormat::kJsonLines
                                                                     : TCorpusFormat::kLines;
      corpus = std::make_unique<TCorpusFile>(options.corpusFile, format, TJsonFields{options.textField, options.nameField});
    } else {
      // A list file is read as the run reaches it, never whole; the other
      // entries (names, folders' texts, a list from a pipe) are known now.
      std::vector<TBatchInput> known;
      auto addKnown = [&] {
        if (!known.empty()) entries.AddNames(ExpandInputs(known, folderWarnings, options.recursive));
        known.clear();
      };
      for (const TBatchInput& input : options.inputs) {
        if (input.isList && input.name != u"-" && ExamineEntry(input.name).kind == TEntryKind::kRegularFile) {
          // What was gathered before the list goes in first. For a.txt, a list and b.txt the
          // stream gets a.txt, the list's entries, then b.txt.
          addKnown();
          entries.AddListFile(input.name);
        } else {
          known.push_back(input);
        }
      }
      // Adds the names after the last list file, or all of them if there was none.
      addKnown();
    }
    const TShard shard{options.shardIndex, options.shardCount, options.sharded};
    report = RunCorpus(options.settings, folderWarnings, corpus ? nullptr : &entries, corpus.get(), shard,
                       options.jobs != 0 ? options.jobs : UsableProcessors(), progress, &stop);
  } catch (const TError& error) {
    line.Clear();
    WriteText(2, ErrorForDisplay(error) + "\n");
    // The shell's convention of 128 plus the signal's number: 2 for Ctrl+C, 15 for SIGTERM.
    if (error.IsStop()) return ReceivedStopSignal() == TStopSignal::kTerminate ? 143 : 130;
    return 1;
  } catch (const std::bad_alloc&) {
    line.Clear();
    WriteText(2, "Out of memory.\n");
    return 1;
  }
  line.Clear();
  WriteText(1, "Done! " + std::to_string(report.texts) + " texts, " + std::to_string(report.tokens) + " tokens.\n");
  const std::vector<std::string> warnings = WarningLines(report);
  if (!warnings.empty()) {
    std::string text = "With warnings:\n";
    for (const std::string& warning : warnings) text += warning + "\n";
    WriteText(2, text);
    // The results are written and "Done!" is printed by now; --strict changes only the status.
    if (options.strict) return 1;
  }
  return 0;
}

}  // namespace lexaret
