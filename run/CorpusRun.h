// The corpus run: the texts of a list, each counted alone (its values a
// function of the text and the settings alone), for STEM-PerText.txt only.
// The texts are read once and counted on several threads, and the rows are
// written in the list's order as they come, a few batches at a time, so
// that memory stays the same however many texts there are. No series, no
// distributions, no averages: it writes STEM-PerText.txt and
// STEM-Settings.txt, each aside and renamed into place when whole, and,
// when there are more warnings than a few, STEM-Warnings.txt with them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Stop.h"
#include "run/ProcessingRun.h"

namespace lexaret {

struct TCorpusProgress {
  std::size_t textsDone = 0;
  std::size_t texts = 0;      // in the list
  std::uint64_t tokens = 0;   // counted so far
};

// A kind of warning, how many texts had it, and the first of them.
struct TWarningKind {
  std::string kind;  // "names no file"
  std::size_t count = 0;
  std::vector<std::string> first;
};

struct TCorpusReport {
  std::size_t texts = 0;
  std::uint64_t tokens = 0;
  std::vector<TWarningKind> warnings;
  // Where every warning is, one a line, when there were more than a few;
  // empty otherwise.
  std::u16string warningsFile;
};

// The warnings that say each first names this many texts at most; past
// this many warnings in all, they go to STEM-Warnings.txt as well.
inline constexpr std::size_t kWarningsNamed = 3;
inline constexpr std::size_t kWarningsInFull = 10;

class TCorpusFile;
class TEntryStream;

// One shard of the texts, for N jobs on N machines: every `count`-th text
// from the `index`-th on (0-based). Its rows end in a column "Entry Number",
// the text's number in the whole list (from 1): the shards' rows put
// together and sorted back by it are, that column left out, the rows of the
// whole list.
struct TShard {
  std::size_t index = 0, count = 1;
  bool numbered = false;
};
inline constexpr char kEntryNumberColumn[] = "Entry Number";

// Runs the `entries` (each a file, used as the processing run uses it:
// ".txt" tried when the name names none), or the texts of the `corpus`
// file instead, with the settings' format, case, lag, measures and locale
// on `jobs` threads (the settings' list is not used). `listWarnings` (what
// the folders of the list left out) come first among the warnings.
// `progress` is called on the calling thread every 50 ms or so (`texts` 0
// when the number is not known). Throws TError: a file that cannot be
// read, a name or result file that cannot be, a stop.
TCorpusReport RunCorpus(const TRunSettings& settings, const std::vector<std::string>& listWarnings,
                        TEntryStream* entries, TCorpusFile* corpus, const TShard& shard, unsigned jobs,
                        const std::function<void(const TCorpusProgress&)>& progress, const TStopFlag* stop);

// The warnings as lines: a kind a line, its count and its first names.
std::vector<std::string> WarningLines(const TCorpusReport& report);

}  // namespace lexaret
