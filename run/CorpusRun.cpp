#include "run/CorpusRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <memory>
#include <optional>

#include "numeric/NumberText.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/Utf8.h"
#include "run/CorpusFile.h"
#include "run/EntryStream.h"
#include "run/MemoryRun.h"
#include "run/PerTextLines.h"
#include "run/ResultNames.h"
#include "run/RunFiles.h"
#include "run/SettingsFile.h"

namespace lexaret {
namespace {

// Texts a thread takes at a time, and batches a thread has in a wave: a
// wave's figures are all that is held at once.
constexpr std::size_t kWaveTextsPerJob = 1024;
// Lines go to the system in pieces of about this many bytes.
constexpr std::size_t kPiece = std::size_t{1} << 16;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The warnings by kind; past kWarningsInFull of them, every one also goes
// to the warnings file, which is created only then.
class TWarnings {
 public:
  explicit TWarnings(std::u16string fileName) : fileName_(std::move(fileName)) {}

  void Add(const std::string& kind, const std::string& first, const std::string& line) {
    auto at = std::find_if(kinds_.begin(), kinds_.end(), [&](const TWarningKind& k) { return k.kind == kind; });
    if (at == kinds_.end()) at = kinds_.insert(kinds_.end(), TWarningKind{kind, 0, {}});
    ++at->count;
    if (at->first.size() < kWarningsNamed) at->first.push_back(first);
    if (!file_ && held_.size() < kWarningsInFull) {
      held_.push_back(line);
      return;
    }
    if (!file_) {
      file_ = std::make_unique<TReplacingFile>(fileName_);
      piece_ = std::string(kByteOrderMark) + kWarningsHeader + "\r\n";
      for (const std::string& earlier : held_) piece_ += earlier + "\r\n";
      held_.clear();
    }
    piece_ += line + "\r\n";
    if (piece_.size() >= kPiece) {
      file_->Write(piece_);
      piece_.clear();
    }
  }
  // Into the report; the file, if there is one, whole and in place.
  void Finish(TCorpusReport& report) {
    if (file_) {
      file_->Write(piece_);
      file_->Commit();
      report.warningsFile = FullPath(fileName_);
    }
    report.warnings = std::move(kinds_);
  }

 private:
  std::u16string fileName_;
  std::vector<TWarningKind> kinds_;
  std::vector<std::string> held_;
  std::unique_ptr<TReplacingFile> file_;
  std::string piece_;
};

// A wave of entries: the texts counted at once, a few batches a thread.
struct TWave {
  std::size_t start = 0;  // the first one's place among the shard's entries
  std::vector<std::u16string> names;
  std::vector<char> missing;  // an entry that names no file: counted as an empty text
  std::vector<TMemoryInput> inputs;
};

std::string Quoted(std::u16string_view name) { return "\"" + EncodeUtf8(name) + "\""; }

// The files this run writes, by identity and full name, so that no entry
// is one of them (or would become one).
struct TOutputs {
  std::vector<TFileIdentity> identities;
  std::vector<std::u16string> names;  // full paths, the final names and those aside
  void Add(const std::u16string& name) {
    for (const std::u16string& one : {name, name + kPartialSuffix}) {
      names.push_back(FullPath(one));
      if (std::optional<TFileIdentity> identity = IdentifyFile(one)) identities.push_back(*identity);
    }
  }
  // The output `entry` is, if any; empty when none.
  const std::u16string* Of(const TResolvedEntry& entry, const std::u16string& name) const {
    if (entry.found && entry.identity) {
      for (std::size_t k = 0; k < identities.size(); ++k) {
        if (identities[k] == *entry.identity) return &name;
      }
      return nullptr;
    }
    const std::u16string full = FullPath(name), withTxt = FullPath(name + u".txt");
    for (const std::u16string& output : names) {
      if (output == full || output == withTxt) return &name;
    }
    return nullptr;
  }
};

}  // namespace

TCorpusReport RunCorpus(const TRunSettings& settings, const std::vector<std::string>& listWarnings,
                        TEntryStream* entries, TCorpusFile* corpus, const TShard& shard, unsigned jobs,
                        const std::function<void(const TCorpusProgress&)>& progress, const TStopFlag* stop) {
  const std::u16string perTextName = settings.OutputStem + kPerTextSuffix;
  const std::u16string settingsName = settings.OutputStem + kSettingsSuffix;
  const std::u16string warningsName = settings.OutputStem + kWarningsSuffix;
  CheckAndClearFinalNames({perTextName, settingsName, warningsName});
  TReplacingFile perText(perTextName);
  TOutputs outputs;
  for (const std::u16string* name : {&perTextName, &settingsName, &warningsName}) outputs.Add(*name);

  TRunSettings perTextSettings = settings;
  perTextSettings.OutputEvery = 0;  // no window is reported
  TMemoryRunOptions options;
  options.textsAlone = true;
  options.wholeTextsOnly = true;  // the rows hold no average: no window is needed
  options.jobs = std::max(1u, jobs);
  options.stop = stop;
  TWarnings warnings(warningsName);
  for (const std::string& warning : listWarnings) {
    const std::string sentence = !warning.empty() && warning.back() == '.' ? warning.substr(0, warning.size() - 1) : warning;
    warnings.Add("notes on the folders", sentence, warning);
  }

  // Each shard's entry's number in the whole list.
  const std::size_t every = std::max<std::size_t>(1, shard.count);
  if (entries != nullptr) entries->SetStop(stop);
  const auto entryNumber = [&](std::size_t k) { return static_cast<std::uint64_t>(k) * every + shard.index + 1; };
  const std::string& separator = settings.Locale->DecimalSeparatorUtf8();
  TCorpusReport report;
  // The shard's entries, when their number is known.
  const std::size_t all = entries != nullptr ? entries->Count() : 0;
  TCorpusProgress now{0, all > shard.index ? (all - shard.index + every - 1) / every : 0, 0};
  std::string piece = std::string(kByteOrderMark) + PerTextHeader(settings.Measures, settings.MeasureOptions.order) +
                      (shard.numbered ? std::string("\t") + kEntryNumberColumn : std::string()) + "\r\n";
  const std::size_t waveTexts = kWaveTextsPerJob * options.jobs;
  std::size_t read = 0;  // entries read so far, the shard's and others'
  // The next wave's entries, from `start` among the shard's: their names
  // and inputs; none left when it has no name.
  const auto prepare = [&](std::size_t start) {
    TWave wave;
    wave.start = start;
    // Entries of the list or texts of the corpus file, each as it stands
    // there, the shard's only.
    bool more = true;
    std::vector<std::u16string> texts;
    while (more && wave.names.empty()) {
      std::vector<std::u16string> allNames, allTexts;
      more = corpus != nullptr ? corpus->Next(waveTexts * every, allNames, allTexts)
                               : entries->Next(waveTexts * every, allNames);
      for (std::size_t k = 0; k < allNames.size(); ++k, ++read) {
        if (read % every != shard.index) continue;
        wave.names.push_back(std::move(allNames[k]));
        if (corpus != nullptr) texts.push_back(std::move(allTexts[k]));
      }
    }
    CheckEntryNames(wave.names);
    wave.missing.assign(wave.names.size(), false);
    wave.inputs.resize(wave.names.size());
    if (corpus != nullptr) {
      for (std::size_t k = 0; k < wave.names.size(); ++k) wave.inputs[k].text = std::move(texts[k]);
      return wave;
    }
    const std::vector<TResolvedEntry> resolved = ResolveEntries(wave.names);
    for (std::size_t k = 0; k < wave.names.size(); ++k) {
      const TResolvedEntry& entry = resolved[k];
      if (!entry.unexaminable) {
        if (const std::u16string* output = outputs.Of(entry, wave.names[k])) {
          throw TError::CannotCreate(*output, kReasonAlsoInput);
        }
      }
      wave.missing[k] = !entry.unexaminable && !entry.found;
      if (wave.missing[k]) continue;  // an empty text: no token, its values N/A
      wave.inputs[k].kind = TMemoryInput::TKind::kFile;
      // One that cannot be examined is opened as given, for its error.
      wave.inputs[k].text = entry.unexaminable ? wave.names[k] : entry.name;
    }
    return wave;
  };
  // The wave's rows and warnings, after the rows before it.
  const auto write = [&](const TWave& wave, const TMemoryResults& results) {
    for (std::size_t k = 0; k < wave.names.size(); ++k) {
      const TTextFigures& text = results.texts[k];
      const std::u16string& name = wave.names[k];
      piece += EncodeUtf8(name);
      piece += '\t';
      AppendWhole(piece, text.tokens);
      if (!text.values.empty()) piece += '\t' + ValuesText(text.values, separator);
      if (shard.numbered) {
        piece += '\t';
        AppendWhole(piece, entryNumber(wave.start + k));
      }
      piece += "\r\n";
      if (wave.missing[k]) {
        warnings.Add("entries name no file", Quoted(name), Quoted(name) + " names no file.");
      } else if (text.tokens == 0) {
        warnings.Add("entries gave no token", Quoted(name), Quoted(name) + " gave no token.");
      }
      report.tokens += text.tokens;
    }
    now.tokens = report.tokens;
    now.textsDone = wave.start + wave.names.size();
    report.texts = now.textsDone;
    if (piece.size() >= kPiece) {
      perText.Write(piece);
      piece.clear();
    }
    if (progress) progress(now);
  };
  // Each wave is counted on the workers while this thread writes the rows
  // of the one before and makes the next one ready (reading, resolving
  // names): the workers wait for neither. A failure comes out in the
  // entries' order: the writing's, the counting's, then the next wave's
  // making.
  TWave current = prepare(0);
  std::optional<TWave> counted;  // and its results, to be written
  std::optional<TMemoryResults> countedResults;
  while (!current.names.empty()) {
    if (StopAsked(stop)) throw TError::Stopped();
    std::atomic<std::uint64_t> tokens{0};
    options.tick = [&tokens](std::uint64_t t) { tokens.store(t, std::memory_order_relaxed); };
    std::optional<TMemoryResults> results;
    std::exception_ptr writeFailure, countFailure, nextFailure;
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::thread counting([&] {
      try {
        results.emplace(RunInMemory(perTextSettings, current.inputs, options));
      } catch (...) {
        countFailure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      over = true;
      ended.notify_all();
    });
    try {
      if (counted) write(*counted, *countedResults);
    } catch (...) {
      writeFailure = std::current_exception();
    }
    TWave next;
    if (!writeFailure) {
      try {
        next = prepare(current.start + current.names.size());
      } catch (...) {
        nextFailure = std::current_exception();
      }
    }
    {
      const std::uint64_t before = report.tokens;
      std::unique_lock<std::mutex> lock(mutex);
      while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return over; })) {
        if (!progress || writeFailure) continue;
        lock.unlock();
        now.tokens = before + tokens.load(std::memory_order_relaxed);
        progress(now);
        lock.lock();
      }
    }
    counting.join();
    for (const std::exception_ptr& failure : {writeFailure, countFailure}) {
      if (failure) std::rethrow_exception(failure);
    }
    counted = std::move(current);
    countedResults = std::move(results);
    if (nextFailure) {
      write(*counted, *countedResults);
      std::rethrow_exception(nextFailure);
    }
    current = std::move(next);
  }
  if (counted) write(*counted, *countedResults);
  perText.Write(piece);
  if (StopAsked(stop)) throw TError::Stopped();
  perText.Commit();
  std::vector<std::string> lines = SettingsFileLines(settings);
  lines.back() += " --per-text-only";
  if (shard.numbered) lines.back() += " --shard " + std::to_string(shard.index + 1) + "/" + std::to_string(every);
  WriteResultLines(settingsName, lines, stop);
  warnings.Finish(report);
  return report;
}

std::vector<std::string> WarningLines(const TCorpusReport& report) {
  std::vector<std::string> lines;
  for (const TWarningKind& kind : report.warnings) {
    std::string line = std::to_string(kind.count) + " " + kind.kind + ": ";
    for (std::size_t k = 0; k < kind.first.size(); ++k) line += (k > 0 ? "; " : "") + kind.first[k];
    if (kind.count > kind.first.size()) line += "; and " + std::to_string(kind.count - kind.first.size()) + " more";
    lines.push_back(line + ".");
  }
  if (!report.warningsFile.empty()) lines.push_back("Every warning, a line each: \"" + EncodeUtf8(report.warningsFile) + "\".");
  return lines;
}

}  // namespace lexaret
