// The command line of lexaret-batch, read into the run's settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/ProcessingRun.h"

namespace lexaret {

// A FILE argument, or a --list LISTFILE whose lines are entries.
struct TBatchInput {
  std::u16string name;
  bool isList = false;
  bool operator==(const TBatchInput&) const = default;
};

struct TBatchOptions {
  TRunSettings settings;  // FileList stays empty until ExpandInputs
  std::vector<TBatchInput> inputs;  // in command-line order
  bool help = false;
  bool version = false;  // --version: the version, to cite
  bool strict = false;  // warnings fail the run (exit 1)
  // --per-text-only: the corpus run (run/CorpusRun.h), STEM-PerText.txt alone.
  bool perTextOnly = false;
  unsigned jobs = 0;      // --jobs N; 0: the processors the process may use
  bool progress = false;  // --progress: shown even when standard error is no terminal
  bool recursive = false; // --recursive: a FOLDER's folders are read too
  // --texts FILE (- for standard input): with --per-text-only, the texts
  // of a corpus file, one a line, or a name, a TAB and a text a line.
  std::u16string corpusFile;
  std::string corpusFormat = "lines";  // --texts-format lines, tsv or jsonl
  std::string textField = "text", nameField;  // --text-field, --name-field (jsonl)
  // --shard K/N: every N-th text from the K-th on (K from 1), numbered.
  std::size_t shardIndex = 0, shardCount = 1;
  bool sharded = false;
};

// Reads argv[1..]. Returns false with `error` set on a usage error.
bool ParseBatchOptions(const std::vector<std::string>& arguments, TBatchOptions& options, std::string& error);

// A number option's value: a whole decimal number from -1 to 4294967295,
// optionally after "+", where -1 stands for 4294967295. False for anything
// else: a script's typo must not become a lag of 0.
bool ParseBatchNumber(std::string_view text, std::uint32_t& value);

// The run's file list: FILE arguments, the texts of each FOLDER (see
// run/FolderTexts.h; what it left out appended to `warnings`) and the lines
// of each LISTFILE, in command-line order. Throws TError when a list or a
// folder cannot be read.
std::vector<std::u16string> ExpandInputs(const std::vector<TBatchInput>& inputs, std::vector<std::string>& warnings,
                                         bool recursive = false);

// The help text, with the measures' names and formulas.
std::string BatchUsage();
// "ttr, guiraud, ...": every measure's short name.
std::string MeasureShortNames();

}  // namespace lexaret
