#include "run/RunFiles.h"

#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "run/ParallelFor.h"
#include "run/ResultNames.h"
#include "run/SettingsFile.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {
namespace {

// What the entries lead to: the files they name, and the full names of
// those that name none yet (a run file created under such a name would
// turn into an input).
struct TInputs {
  std::vector<TFileIdentity> files;
  std::vector<std::u16string> missing;
};

TInputs WhatEntriesLeadTo(const std::vector<TResolvedEntry>& entries, const std::vector<std::u16string>& list) {
  TInputs inputs;
  for (std::size_t j = 0; j < entries.size(); ++j) {
    const TResolvedEntry& entry = entries[j];
    if (entry.unexaminable) continue;
    if (!entry.found) {
      inputs.missing.push_back(FullPath(list[j]));
      inputs.missing.push_back(FullPath(list[j] + u".txt"));
      continue;
    }
    if (entry.identity) inputs.files.push_back(*entry.identity);
  }
  return inputs;
}

bool Contains(const std::vector<TFileIdentity>& identities, const TFileIdentity& identity) {
  for (const TFileIdentity& one : identities) {
    if (one == identity) return true;
  }
  return false;
}

std::string FirstBytes(std::u16string_view name) {
  try {
    TInputFile file(name);
    // No more than the file's size: one read, none to find its end.
    const std::uint64_t size = file.SizeHint();
    std::string bytes(size > 0 && size < 64 ? size : 64, '\0');
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
  } catch (const TError&) {
    return {};
  }
}

// A file aside left by a killed run: a regular file of this user's, empty
// (killed right after creating it) or begun as a result file is.
bool IsLeftover(std::u16string_view name, const TEntry& entry) {
  return entry.kind == TEntryKind::kRegularFile && entry.ownedByUser &&
         (entry.size == 0 || BeginsLikeAResultFile(FirstBytes(name)));
}

// Throws when `name`, a file aside, is taken by anything but a leftover.
void CheckAside(const std::u16string& name) {
  const TEntry entry = ExamineEntry(name);
  switch (entry.kind) {
    case TEntryKind::kMissing: return;
    case TEntryKind::kFolder: throw TError::CannotCreate(name, kReasonFolderInTheWay);
    case TEntryKind::kOther: throw TError::CannotCreate(name, kReasonLinkInTheWay);
    case TEntryKind::kRegularFile:
      if (!IsLeftover(name, entry)) throw TError::CannotCreate(name, kReasonFileInTheWay);
      return;
  }
}

}  // namespace

TRunFiles::TRunFiles(const TRunSettings& settings)
    : list(settings.FileList),
      series(settings.OutputStem + kSeriesSuffix),
      distribution(settings.OutputStem + kDistributionSuffix),
      averages(settings.OutputStem + kAverageSuffix),
      settings(settings.OutputStem + kSettingsSuffix) {
  if (!settings.Measures.Empty()) {
    measures = settings.OutputStem + kMeasuresSuffix;
    measureMeans = settings.OutputStem + kMeasureMeansSuffix;
  }
  if (!settings.Measures.Empty() || !settings.MeasureOptions.order.Empty()) {
    perText = settings.OutputStem + kPerTextSuffix;
  }
}

std::vector<std::u16string> TRunFiles::Aside() const {
  std::vector<std::u16string> names{distribution + kPartialSuffix, averages + kPartialSuffix,
                                    settings + kPartialSuffix};
  if (!measureMeans.empty()) names.push_back(measureMeans + kPartialSuffix);
  if (!perText.empty()) names.push_back(perText + kPartialSuffix);
  return names;
}

std::vector<std::u16string> TRunFiles::All() const {
  std::vector<std::u16string> names{series, distribution, averages, settings};
  if (!measures.empty()) {
    names.push_back(measures);
    names.push_back(measureMeans);
  }
  if (!perText.empty()) names.push_back(perText);
  for (std::u16string& aside : Aside()) names.push_back(std::move(aside));
  return names;
}

namespace {

TResolvedEntry ResolveEntry(const std::u16string& name) {
  TResolvedEntry entry;
  // A regular file in one look; anything else as below.
  try {
    if (std::optional<TFileStamp> stamp = ResolveInputStamp(name, entry.name)) {
      entry.found = true;
      entry.size = stamp->size;
      entry.identity = stamp->identity;
      return entry;
    }
  } catch (const TError&) {
  }
  try {
    entry.found = ResolveInputName(name, entry.name);
  } catch (const TError&) {
    entry.unexaminable = true;
    return entry;
  }
  if (entry.found) {
    entry.size = FileSizeOf(entry.name).value_or(0);
    entry.identity = IdentifyFile(entry.name);
  }
  return entry;
}

}  // namespace

std::vector<TResolvedEntry> ResolveEntries(const std::vector<std::u16string>& list, unsigned threads) {
  std::vector<TResolvedEntry> entries(list.size());
  // Each entry a look of its own.
  ParallelFor(list.size(), threads, [&](std::size_t k) { entries[k] = ResolveEntry(list[k]); });
  return entries;
}

std::uint64_t TextBytes(const std::vector<TResolvedEntry>& entries) {
  std::uint64_t bytes = 0;
  for (const TResolvedEntry& entry : entries) {
    if (!entry.unexaminable) bytes += entry.size;  // the run will report one that is
  }
  return bytes;
}

std::uint64_t BytesToDo(const std::vector<TResolvedEntry>& entries) {
  bool all = true;
  for (const TResolvedEntry& entry : entries) all = all && (entry.unexaminable || entry.found);
  return TextBytes(entries) * (all ? 2 : 1);
}

namespace {

void Check(const TInputs& inputs, const TRunFiles& files) {
  // The files that grow during the run are written in place: a link there
  // would lead the run into a file of the user's, so only a regular file
  // (replaced) or nothing may be at their names.
  for (const std::u16string* name : {&files.series, &files.measures}) {
    if (name->empty()) continue;
    switch (ExamineEntry(*name).kind) {
      case TEntryKind::kFolder: throw TError::CannotCreate(*name, kReasonFolderInTheWay);
      case TEntryKind::kOther: throw TError::CannotCreate(*name, kReasonLinkInTheWay);
      default: break;
    }
  }
  for (const std::u16string& name : files.All()) {
    // Links followed: a link at a result's name leads to what the run
    // would write into.
    if (std::optional<TFileIdentity> identity = IdentifyFile(name)) {
      if (Contains(inputs.files, *identity)) throw TError::CannotCreate(name, kReasonAlsoInput);
      continue;
    }
    const std::u16string full = FullPath(name);
    for (const std::u16string& missing : inputs.missing) {
      if (missing == full) throw TError::CannotCreate(name, kReasonAlsoInput);
    }
  }
  // A folder at a final name would fail the run only at its very end.
  for (const std::u16string* name :
       {&files.distribution, &files.averages, &files.measureMeans, &files.perText, &files.settings}) {
    if (!name->empty() && ExamineEntry(*name).kind == TEntryKind::kFolder) {
      throw TError::CannotCreate(*name, kReasonFolderInTheWay);
    }
  }
  for (const std::u16string& aside : files.Aside()) CheckAside(aside);
}

}  // namespace

void CheckEntryNames(const std::vector<std::u16string>& list) {
  for (const std::u16string& name : list) {
    if (name.find_first_of(u"\t\r\n") != std::u16string::npos) throw TError::CannotOpen(name, kReasonNameBreaksLines);
  }
}

void CheckRunFiles(const std::vector<TResolvedEntry>& entries, const TRunFiles& files) {
  Check(WhatEntriesLeadTo(entries, files.list), files);
}

void CheckRunFilesAndClearLeftovers(std::vector<TResolvedEntry> entries, const TRunFiles& files) {
  // A file found stays the file it was; creating the series file can only
  // have given a name that led nowhere a file to lead to.
  for (std::size_t j = 0; j < entries.size(); ++j) {
    if (!entries[j].found) entries[j] = ResolveEntry(files.list[j]);
  }
  Check(WhatEntriesLeadTo(entries, files.list), files);
  for (const std::u16string& aside : files.Aside()) {
    const TEntry entry = ExamineEntry(aside);
    if (IsLeftover(aside, entry)) RemoveLeftover(aside, entry.identity);
  }
}

bool BeginsLikeAResultFile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  for (std::string_view start : {std::string_view("Number of Tokens\t"), std::string_view("Number of Types Distribution\r\n"),
                                 std::string_view("File Name\tNumber Of Tokens\t"),
                                 std::string_view(kSettingsHeader), std::string_view(kWarningsHeader),
                                 // the settings of the figures the window made (charts/FigureSettings.h)
                                 std::string_view("Lexaret Figure Setting\t")}) {
    if (bytes.substr(0, start.size()) == start) return true;
  }
  return false;
}

bool NamedLikeAResultFile(std::u16string_view name) {
  const auto endsWith = [name](std::u16string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::u16string_view end = name.substr(name.size() - suffix.size());
    for (std::size_t k = 0; k < suffix.size(); ++k) {
      const char16_t a = end[k], b = suffix[k];
      const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
      if (lower(a) != lower(b)) return false;
    }
    return true;
  };
  for (std::u16string_view suffix : {kSeriesSuffix, kDistributionSuffix, kAverageSuffix, kMeasuresSuffix,
                                     kMeasureMeansSuffix, kPerTextSuffix, kSettingsSuffix, kWarningsSuffix,
                                     kFigureSettingsSuffix, kOldMeasureMeansSuffix}) {
    if (endsWith(suffix)) return true;
  }
  return false;
}

bool IsAResultFile(std::u16string_view name) { return BeginsLikeAResultFile(FirstBytes(name)); }

void CheckAndClearFinalNames(const std::vector<std::u16string>& finals) {
  for (const std::u16string& name : finals) {
    if (ExamineEntry(name).kind == TEntryKind::kFolder) throw TError::CannotCreate(name, kReasonFolderInTheWay);
    CheckAside(name + kPartialSuffix);
  }
  for (const std::u16string& name : finals) {
    const std::u16string aside = name + kPartialSuffix;
    const TEntry entry = ExamineEntry(aside);
    if (IsLeftover(aside, entry)) RemoveLeftover(aside, entry.identity);
  }
}

void WriteResultLines(const std::u16string& name, const std::vector<std::string>& lines, const TStopFlag* stop) {
  TReplacingFile file(name);
  // Lines go to the system in pieces, not one by one: a list of a hundred
  // thousand files has as many lines.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string piece = "\xEF\xBB\xBF";
  for (const std::string& line : lines) {
    if (StopAsked(stop)) throw TError::Stopped();
    piece += line;
    piece += "\r\n";
    if (piece.size() >= kPiece) {
      file.Write(piece);
      piece.clear();
    }
  }
  file.Write(piece);
  if (StopAsked(stop)) throw TError::Stopped();
  file.Commit();
}

}  // namespace lexaret
