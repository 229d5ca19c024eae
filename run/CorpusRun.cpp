#include "run/CorpusRun.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "numeric/NumberText.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/Utf8.h"
#include "run/CorpusFile.h"
#include "run/MemoryRun.h"
#include "run/PerTextLines.h"
#include "run/ResultNames.h"
#include "run/RunFiles.h"
#include "run/SettingsFile.h"

namespace lexaret {
namespace {

// Texts a thread takes at a time, and batches a thread has in a wave: a
// wave's figures are all that is held at once.
constexpr std::size_t kWaveTextsPerJob = 256;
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

TCorpusReport RunCorpus(const TRunSettings& settings, const std::vector<std::string>& listWarnings, TCorpusFile* corpus,
                        const TShard& shard, unsigned jobs, const std::function<void(const TCorpusProgress&)>& progress,
                        const TStopFlag* stop) {
  CheckEntryNames(settings.FileList);
  const std::u16string perTextName = settings.OutputStem + kPerTextSuffix;
  const std::u16string settingsName = settings.OutputStem + kSettingsSuffix;
  const std::u16string warningsName = settings.OutputStem + kWarningsSuffix;
  CheckAndClearFinalNames({perTextName, settingsName, warningsName});
  TReplacingFile perText(perTextName);
  TOutputs outputs;
  for (const std::u16string* name : {&perTextName, &settingsName, &warningsName}) outputs.Add(*name);

  TRunSettings counted = settings;
  counted.OutputEvery = 0;  // no window is reported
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

  // The shard's entries of the list, and each one's number in the whole.
  const std::size_t every = std::max<std::size_t>(1, shard.count);
  std::vector<std::u16string> picked;
  if (every > 1 && corpus == nullptr) {
    for (std::size_t k = shard.index; k < settings.FileList.size(); k += every) picked.push_back(settings.FileList[k]);
  }
  const std::vector<std::u16string>& list = every > 1 ? picked : settings.FileList;
  const auto entryNumber = [&](std::size_t k) { return static_cast<std::uint64_t>(k) * every + shard.index + 1; };
  const std::string& separator = settings.Locale->DecimalSeparatorUtf8();
  TCorpusReport report;
  TCorpusProgress now{0, corpus != nullptr ? 0 : list.size(), 0};
  std::string piece = std::string(kByteOrderMark) + PerTextHeader(settings.Measures, settings.MeasureOptions.order) +
                      (shard.numbered ? std::string("\t") + kEntryNumberColumn : std::string()) + "\r\n";
  const std::size_t wave = kWaveTextsPerJob * options.jobs;
  std::vector<std::u16string> names, texts;
  std::size_t read = 0;  // texts of the corpus file read so far, the shard's and others'
  for (std::size_t start = 0;; start += names.size()) {
    if (StopAsked(stop)) throw TError::Stopped();
    names.clear();
    texts.clear();
    std::vector<char> missing;  // an entry that names no file: counted as an empty text
    std::vector<TMemoryInput> inputs;
    if (corpus != nullptr) {
      // Texts of the corpus file: each as it stands there, the shard's only.
      bool more = true;
      while (more && names.empty()) {
        std::vector<std::u16string> allNames, allTexts;
        more = corpus->Next(wave * every, allNames, allTexts);
        for (std::size_t k = 0; k < allNames.size(); ++k, ++read) {
          if (read % every != shard.index) continue;
          names.push_back(std::move(allNames[k]));
          texts.push_back(std::move(allTexts[k]));
        }
      }
      if (names.empty()) break;
      CheckEntryNames(names);
      missing.assign(names.size(), false);
      inputs.resize(names.size());
      for (std::size_t k = 0; k < names.size(); ++k) inputs[k].text = std::move(texts[k]);
    } else {
      if (start >= list.size()) break;
      names.assign(list.begin() + static_cast<std::ptrdiff_t>(start),
                   list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), start + wave)));
      const std::vector<TResolvedEntry> entries = ResolveEntries(names);
      missing.assign(names.size(), false);
      inputs.resize(names.size());
      for (std::size_t k = 0; k < names.size(); ++k) {
        const TResolvedEntry& entry = entries[k];
        if (!entry.unexaminable) {
          if (const std::u16string* output = outputs.Of(entry, names[k])) throw TError::CannotCreate(*output, kReasonAlsoInput);
        }
        missing[k] = !entry.unexaminable && !entry.found;
        if (missing[k]) continue;  // an empty text: no token, its values N/A
        inputs[k].kind = TMemoryInput::TKind::kFile;
        // One that cannot be examined is opened as given, for its error.
        inputs[k].text = entry.unexaminable ? names[k] : entry.name;
      }
    }
    const std::uint64_t before = now.tokens;
    options.tick = [&](std::uint64_t tokens) {
      now.tokens = before + tokens;
      if (progress) progress(now);
    };
    const TMemoryResults results = RunInMemory(counted, inputs, options);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const TTextFigures& text = results.texts[k];
      const std::string name = EncodeUtf8(names[k]);
      piece += name;
      piece += '\t';
      AppendWhole(piece, text.tokens);
      if (!text.values.empty()) piece += '\t' + ValuesText(text.values, separator);
      if (shard.numbered) {
        piece += '\t';
        AppendWhole(piece, entryNumber(start + k));
      }
      piece += "\r\n";
      if (missing[k]) {
        warnings.Add("entries name no file", Quoted(names[k]), Quoted(names[k]) + " names no file.");
      } else if (text.tokens == 0) {
        warnings.Add("entries gave no token", Quoted(names[k]), Quoted(names[k]) + " gave no token.");
      }
      report.tokens += text.tokens;
    }
    now.tokens = report.tokens;
    now.textsDone = start + names.size();
    report.texts = now.textsDone;
    if (piece.size() >= kPiece) {
      perText.Write(piece);
      piece.clear();
    }
    if (progress) progress(now);
  }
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
