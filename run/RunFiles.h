// The files a run writes under its output stem, and the checks made on
// them before the run creates anything: no result or scratch name may be
// one of the run's inputs, and a scratch name may be taken only by a file a
// killed run of Lexaret left there, which is then removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Stop.h"
#include "run/ProcessingRun.h"

namespace lexaret {

// The names of a run's files. No two stems share one: every suffix ends in
// a word that no other suffix ends in.
struct TRunFiles {
  explicit TRunFiles(const TRunSettings& settings);
  const std::vector<std::u16string>& list;  // the run's entries
  std::u16string series, distribution, averages;
  std::u16string measures, measureMeans, perText;  // empty without measures
  std::u16string settings;
  // The files written aside and put in place at the end.
  std::vector<std::u16string> Aside() const;
  // Every name above that this run writes, results and files aside.
  std::vector<std::u16string> All() const;
};

// An entry of the list as it stands: the file it names (".txt" tried),
// and that file's size, or that it names none.
struct TResolvedEntry {
  bool found = false;
  bool unexaminable = false;  // the name could not be looked at: reading it will say why
  std::u16string name;
  std::uint64_t size = 0;
  std::optional<TFileIdentity> identity;  // of the file found, when it could be looked at
};
// On `threads` threads for a long list: the same entries.
std::vector<TResolvedEntry> ResolveEntries(const std::vector<std::u16string>& list, unsigned threads = 1);
// What the run will read: every file once in each pass, the second pass
// only when every entry names a file.
std::uint64_t BytesToDo(const std::vector<TResolvedEntry>& entries);
// The bytes of the files the entries name, as the start found them.
std::uint64_t TextBytes(const std::vector<TResolvedEntry>& entries);

// Before anything is looked at: refuses an entry whose name holds a tab,
// CR or LF, which no line of the averages or per-text file could hold
// (TError::CannotOpen naming it).
void CheckEntryNames(const std::vector<std::u16string>& list);

// Before anything is created: refuses the run (TError::CannotCreate naming
// the file) when an input is one of the run's files, also one not yet
// there, or when a name aside is taken by anything but a killed run's
// leftover.
void CheckRunFiles(const std::vector<TResolvedEntry>& entries, const TRunFiles& files);
// Once the series file is held (so no other run writes under this stem):
// the same check again, the entries that named no file resolved anew (a
// link at an entry may now lead to a result), then each killed run's
// leftover aside is removed.
void CheckRunFilesAndClearLeftovers(std::vector<TResolvedEntry> entries, const TRunFiles& files);

// For a run that writes only files aside (the corpus run): refuses, before
// anything is created, a folder at any of the `finals` (it would fail the
// run at its very end) and anything at a name aside but a killed run's
// leftover (TError::CannotCreate naming it, as CheckRunFiles does); then
// removes the leftovers that are certainly a killed run's (RemoveLeftover:
// one a live run holds stays, and the live run's name is then taken).
void CheckAndClearFinalNames(const std::vector<std::u16string>& finals);

// A result file of whole lines written aside and put in place when whole
// (platform/ReplacingFile.h): a byte-order mark, then each line and CR LF,
// handed to the system in large pieces. A stop seen between pieces throws
// TError::Stopped and leaves an earlier file of the name as it was.
void WriteResultLines(const std::u16string& name, const std::vector<std::string>& lines,
                      const TStopFlag* stop = nullptr);

// True when `bytes`, the first bytes of a file, begin as a result file of
// Lexaret does (any of them, with or without the byte-order mark).
bool BeginsLikeAResultFile(std::string_view bytes);
// The same for the file `name`; false when it cannot be read.
bool IsAResultFile(std::u16string_view name);
// True when `name` ends as a result file's name does (any stem; ASCII
// letters in any case): only such a file of a folder is opened to see
// whether it is one. A result file under another name is still told of
// when a run reads it.
bool NamedLikeAResultFile(std::u16string_view name);

}  // namespace lexaret
