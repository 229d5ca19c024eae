/*
 * Turns the arguments of lexaret-batch into a TBatchOptions, builds the help text, and expands the
 * recorded inputs into the run's list of names. ParseBatchOptions walks the arguments once, checks
 * each value as it meets it and stops at the first mistake with a message in `error`; rules
 * between options wait until the loop has ended. Files, folders and lists are only noted there, in
 * order. ExpandInputs opens them later, so a usage error or the help text costs no reading of the
 * texts, and failures to read a list surface as TError instead of as a usage error.
 */
#include "batch/BatchOptions.h"

#include <algorithm>
#include <string_view>

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "run/FolderTexts.h"
#include "stats/MeasureNames.h"
#include "run/RunFiles.h"
#include "stats/TextSequence.h"

namespace lexaret {

namespace {

// Ends with the heading of the measure list, so MeasureNamesText has to follow it directly. The
// defaults and limits in it are plain text: a default changed in the options must be changed here
// too.
constexpr char kUsageStart[] =
    "usage: lexaret-batch [--format F] [--lag N] [--every N] [--out STEM] [--case-insensitive]\n"
    "                     [--measures LIST] [--strict] [--list LISTFILE] [FILE|FOLDER...]\n"
    "       lexaret-batch --per-text-only --measures LIST [--jobs N] [--progress] [options] [FILE|FOLDER...]\n"
    "\n"
    "Slides a window of N tokens over the tokens of the listed UTF-8 text files and writes\n"
    "STEM-Series.txt, STEMDistribution.txt and STEMAverage.txt.\n"
    "\n"
    "  --format F          input format: standard (0), arabic (1), lines (2), spaces (3),\n"
    "                      tabs (4) or corpus (5); default standard\n"
    "  --lag N             window length in tokens; default 100\n"
    "  --every N           write a series line for every N-th full window, 0 for none; default 1\n"
    "  --out STEM          prefix of the result file names; default Output\n"
    "  --case-insensitive  lowercase every token before counting (default: case sensitive)\n"
    "  --measures LIST     also compute these lexical-diversity measures (comma-separated short\n"
    "                      names in any case, '_' or '-'; or the groups window, order, all) and\n"
    "                      write STEM-Measures.txt, STEM-MeasureMeans.txt and STEM-PerText.txt;\n"
    "                      the names are listed below\n"
    "  --list LISTFILE     read file names from LISTFILE (- for standard input), one per line,\n"
    "                      exactly as written; FILEs, FOLDERs and lists add their entries in\n"
    "                      command-line order\n"
    "  --strict            exit 1 when the run has warnings\n"
    "  --scratch-dir DIR   the first pass's word numbers, past what memory holds (about 1.4\n"
    "                      bytes a token), go to DIR instead of the results' folder\n"
    "  --per-text-only     a corpus of texts, each measured alone: only STEM-PerText.txt (and\n"
    "                      STEM-Settings.txt), each text read once, its row written in list\n"
    "                      order as soon as it is known; no series, distributions or averages\n"
    "  --jobs N            threads: with --per-text-only the texts counted on N (default:\n"
    "                      every processor the process may use); otherwise a file of more\n"
    "                      than a megabyte, and many small files, read on N (default: as many,\n"
    "                      up to four); any N gives the same files\n"
    "  --progress          with --per-text-only: show progress on standard error even when it\n"
    "                      is no terminal\n"
    "  --recursive         a FOLDER's folders are read too, and theirs (not hidden ones); the\n"
    "                      texts of the whole tree in order of their names\n"
    "  --shard K/N         with --per-text-only: the K-th of N shards, every N-th text from the\n"
    "                      K-th on, each row ending in its Entry Number in the whole list\n"
    "  --texts FILE        with --per-text-only: the texts of one corpus file (- for standard\n"
    "                      input) instead of files, one a line (named FILE:LINE), or with\n"
    "  --texts-format tsv  a name, a TAB and the text a line, or with\n"
    "  --texts-format jsonl  a JSON object a line, its text in the field --text-field NAME\n"
    "                      (default text), named by --name-field NAME (default FILE:LINE)\n"
    "  --mtld-threshold T  MTLD's factor ends at a TTR of T or below (default 0.72)\n"
    "  --mtld-strict       ... only below T\n"
    "  --mtld-min-factor N a factor has N tokens at least (default 0)\n"
    "  --mtld-combine C    values: the mean of the two directions' values (default);\n"
    "                      factors: the tokens over the mean of their factor counts\n"
    "  --mtld-ma-combine C pooled: MTLD-MA-Bid as the mean length of both directions' factors\n"
    "                      (default); directions: the mean of the two directions' means\n"
    "  --mtld-ma-wrap W    once: MTLD-MA-Wrap's walks go once round the text (default);\n"
    "                      doubled: on over the text written out twice\n"
    "  --vocd-seed S       vocd-D's samples drawn from seed S (default 20001), to see how far\n"
    "                      the sampling moves D\n"
    "  --msttr-segment N   MSTTR's segments, in tokens (default the lag)\n"
    "  --hdd-sample N      HD-D's sample, in tokens, from 1 to 100000 (default 42)\n"
    "  --help              show this help\n"
    "  --version           show the version, to cite\n"
    "\n"
    "N is a whole decimal number from 0 to 4294967295, optionally after +; -1 means\n"
    "4294967295. A name that does not exist is tried\n"
    "with \".txt\" appended. A FOLDER gives its .txt files in name order, without the\n"
    "result files of earlier runs. Prints \"Done!\" and exits 0 on success, with warnings on\n"
    "standard error (an entry that names no file, gives no token or fewer tokens than the lag,\n"
    "an empty list, a result file listed); prints the error and exits 1 when the run fails;\n"
    "exits 2 on a usage error.\n"
    "\n"
    "Measures (N the lag, V types, V1 hapax legomena, V2 types seen twice, S2 the sum of\n"
    "the types' squared counts, H the entropy in bits; see docs/measures.md):\n";

}  // namespace

// Builds the measure list from the same tables that name the measures elsewhere, so a measure
// added there shows up in the help by itself.
static std::string MeasureNamesText() {
  std::string text;
  for (int m = 0; m < kMeasureCount; ++m) {
    // The cast needs the values of TMeasure to run from 0 to kMeasureCount - 1 without a gap.
    const TMeasureInfo& info = MeasureInfo(static_cast<TMeasure>(m));
    std::string name = info.shortName;
    // Pads the short name into a column. Taking the larger of the two sizes means that resize
    // never cuts a long name: "ttr" gains eight spaces, a name of 12 characters stays whole.
    name.resize(std::max<std::size_t>(name.size(), 11), ' ');
    text += "  " + name + std::string(info.name) + ": " + info.formula + "\n";
  }
  // Of each whole text alone (STEM-PerText.txt), from the order of its tokens.
  text += "Of each text whole (STEM-PerText.txt only):\n";
  for (const TOrderMeasureInfo& info : kOrderMeasureTable) {
    std::string name = info.shortName;
    name.resize(std::max<std::size_t>(name.size(), 13), ' ');
    text += "  " + name + std::string(info.name) + ": " + info.summary + "\n";
  }
  return text;
}

std::string BatchUsage() { return kUsageStart + MeasureNamesText(); }

namespace {

// The two-way convention whose option `name` is ("--mtld-combine"); none.
const TMtldWay* MtldWayOf(std::string_view name) {
  // The test of the first two characters comes first, so substr(2) is only reached when the name
  // has at least that many and cannot throw. The pointer returned points into the table itself;
  // the caller must not free it.
  for (const TMtldWay& way : kMtldWays) {
    if (name.substr(0, 2) == "--" && name.substr(2) == way.option) return &way;
  }
  return nullptr;
}

// Takes a format by its short name or by its number as one digit: "arabic" and "1" both give
// format 1, while "01" matches neither. On false, `format` keeps its former value. The digit test
// works only while there are at most ten formats.
bool ParseFormat(std::string_view text, THow& format) {
  for (int k = 0; k < kFormatCount; ++k) {
    if (text == kFormatShortNames[k] || (text.size() == 1 && text[0] == '0' + k)) {
      format = static_cast<THow>(k);
      return true;
    }
  }
  return false;
}

// `argument` with each byte that is not printable ASCII as \xNN: a name
// that is not UTF-8 shown as it was given, whatever the terminal.
std::string Escaped(const std::string& argument) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned char: a negative char would make the shift below index outside
  // kHex.
  for (const unsigned char c : argument) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // The high half of the byte comes first: 0xE9 gives kHex[14] and kHex[9], so \xE9. A
      // backslash in the argument is printable and stays single, so the result is for reading and
      // cannot be turned back reliably.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// `option` names the option the value is of; empty for a file or folder.
bool ToUtf16(const std::string& argument, const std::string& option, std::u16string& out, std::string& error) {
  // A decoding failure becomes a usage error here, so that it ends in exit status 2 like other bad
  // arguments and no TError leaves the parser by this way. `out` is assigned only after decoding
  // has succeeded.
  try {
    out = DecodeUtf8(argument);
    return true;
  } catch (const TError&) {
    error = option.empty() ? "the file name \"" + Escaped(argument) + "\" is not UTF-8 text"
                           : "the value of " + option + ", \"" + Escaped(argument) + "\", is not UTF-8 text";
    error += "; Lexaret takes names and values in UTF-8";
    return false;
  }
}

}  // namespace

// Writes into `options` as it goes, so after false they are partly filled and must not be used for
// a run. A repeated option with a value replaces the earlier one, except --list, which adds an
// input each time.
bool ParseBatchOptions(const std::vector<std::string>& arguments, TBatchOptions& options, std::string& error) {
  TRunSettings& settings = options.settings;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    // A lone "-" and an empty argument are too short to be options and count as names. After "--"
    // so does everything else, which is how a file whose name starts with a dash can be given.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      std::u16string name;
      if (!ToUtf16(argument, {}, name, error)) return false;
      options.inputs.push_back({std::move(name), false});
      continue;
    }
    if (argument == "--") {
      // Only the first "--" is dropped; a second one is already past the end of the options and is
      // taken as a file name.
      optionsEnded = true;
      continue;
    }
    // Options without a value, each setting one flag.
    const struct {
      const char* name;
      bool* flag;
      // What the flag is set to, since --case-insensitive has to clear CaseSensitive where the
      // others set theirs.
      bool value;
    } flags[] = {
        {"--help", &options.help, true},
        {"--version", &options.version, true},
        {"--strict", &options.strict, true},
        {"--per-text-only", &options.perTextOnly, true},
        {"--progress", &options.progress, true},
        {"--recursive", &options.recursive, true},
        {"--mtld-strict", &settings.MeasureOptions.mtldOptions.strict, true},
        {"--case-insensitive", &settings.CaseSensitive, false},
    };
    // The whole argument is compared, so a flag given a value, such as "--strict=1", is not found
    // here and ends as an unknown option below.
    const auto flag = std::find_if(std::begin(flags), std::end(flags), [&](const auto& f) { return argument == f.name; });
    if (flag != std::end(flags)) {
      *flag->flag = flag->value;
      continue;
    }
    // Options with a value: "--opt VALUE" or "--opt=VALUE".
    std::string name = argument;
    std::string value;
    // Only the first '=' separates, so "--out=a=b" gives the stem "a=b". "--lag=" gives an empty
    // value and does not take the next argument instead.
    std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    // Keep this list in step with the branches below. The last branch takes whatever is left as
    // --list, so a name added here without a branch of its own would be read as a list file.
    if (name != "--format" && name != "--lag" && name != "--every" && name != "--out" && name != "--list" &&
        name != "--measures" && name != "--mtld-threshold" && name != "--mtld-min-factor" &&
        name != "--msttr-segment" && name != "--hdd-sample" && name != "--jobs" &&
        name != "--texts" && name != "--texts-format" && name != "--shard" && name != "--text-field" &&
        name != "--name-field" && name != "--scratch-dir" && name != "--vocd-seed" && MtldWayOf(name) == nullptr) {
      error = "unknown option " + argument;
      return false;
    }
    if (equals == std::string::npos) {
      if (i + 1 >= arguments.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, which lets "--lag -1" work although -1
      // starts with a dash. Moving `i` on keeps the value from being read again as a name or an
      // option.
      value = arguments[++i];
    }
    // Each value must be UTF-8, also where only its bytes are used below. The decoded text serves
    // the values that are paths or a stem.
    std::u16string text;
    if (!ToUtf16(value, name, text, error)) return false;
    if (name == "--format") {
      if (!ParseFormat(value, settings.Format)) {
        error = "unknown format " + value;
        return false;
      }
    } else if (name == "--lag" || name == "--every") {
      // The conditional picks the setting itself, not a copy, so the parser writes straight into
      // it. -1 arrives there as 4294967295.
      if (!ParseBatchNumber(value, name == "--lag" ? settings.LagLength : settings.OutputEvery)) {
        error = "option " + name + " needs a whole number from -1 to 4294967295, not \"" + value + "\"";
        return false;
      }
    } else if (name == "--out") {
      if (NamesNoFile(text)) {
        error = "option --out needs a stem that names a file, such as results/run, not \"" + value + "\"";
        return false;
      }
      settings.OutputStem = text;
    } else if (name == "--mtld-threshold") {
      if (!ParseThreshold(value.c_str(), settings.MeasureOptions.mtldOptions)) {
        error = "option --mtld-threshold needs a decimal fraction between 0 and 1 (such as 0.72), not \"" + value +
                "\"";
        return false;
      }
    } else if (name == "--mtld-min-factor" || name == "--msttr-segment") {
      std::uint32_t number = 0;
      // Zero is allowed as the least factor length, where it is the default, but not as a segment
      // length.
      if (!ParseBatchNumber(value, number) || (name == "--msttr-segment" && number == 0)) {
        error = "option " + name + " needs a whole number of tokens" + (name == "--msttr-segment" ? " from 1" : "") +
                ", not \"" + value + "\"";
        return false;
      }
      (name == "--mtld-min-factor" ? settings.MeasureOptions.mtldOptions.minimumFactor : settings.MeasureOptions.segment) = number;
    } else if (name == "--hdd-sample") {
      std::uint32_t number = 0;
      // The upper limit also turns away -1, which ParseBatchNumber has accepted as 4294967295.
      if (!ParseBatchNumber(value, number) || number == 0 || number > kLargestHddSample) {
        error = "option --hdd-sample needs a whole number of tokens from 1 to " + std::to_string(kLargestHddSample) +
                ", not \"" + value + "\"";
        return false;
      }
      settings.MeasureOptions.hddSample = number;
    } else if (name == "--scratch-dir") {
      bool folder = false;
      try {
        // Checked now, so that a mistyped folder is a usage error before any text is read. No
        // value means that the name is not a folder.
        folder = ListFolder(text).has_value();
      } catch (const TError&) {
        folder = true;  // a folder that cannot be listed may still take a file without a name
      }
      if (!folder) {
        error = "option --scratch-dir needs a folder that exists, not \"" + value + "\"";
        return false;
      }
      settings.ScratchFolder = text;
    } else if (name == "--shard") {
      const std::size_t slash = value.find('/');
      std::uint32_t k = 0, n = 0;
      // Both halves must be whole numbers by themselves: "2/8/3" fails because its second half is
      // "8/3". K above N is refused, as such a shard does not exist.
      if (slash == std::string::npos || !ParseBatchNumber(std::string_view(value).substr(0, slash), k) ||
          !ParseBatchNumber(std::string_view(value).substr(slash + 1), n) || k == 0 || n == 0 || k > n) {
        error = "option --shard needs K/N, the K-th of N shards (1 <= K <= N), such as 2/8, not \"" + value + "\"";
        return false;
      }
      // K counts from 1 and the index from 0, so 2/8 gives index 1 of 8. `sharded` is kept apart
      // from the count because 1/1 takes all texts, as without the option, yet still asks for
      // numbered rows.
      options.shardIndex = k - 1;
      options.shardCount = n;
      options.sharded = true;
    } else if (name == "--texts") {
      options.corpusFile = text;
    } else if (name == "--texts-format") {
      // RunCorpusMode turns these words into the format and takes any word it does not know as
      // lines, so a new format has to be added in both places.
      if (value != "lines" && value != "tsv" && value != "jsonl") {
        error = "option --texts-format takes lines, tsv or jsonl, not \"" + value + "\"";
        return false;
      }
      options.corpusFormat = value;
    } else if (name == "--text-field" || name == "--name-field") {
      // An empty --name-field is accepted, since empty is its default and means naming by
      // FILE:LINE. The text's field has no such fallback.
      if (value.empty() && name == "--text-field") {
        error = "option --text-field needs a field's name";
        return false;
      }
      (name == "--text-field" ? options.textField : options.nameField) = value;
    } else if (name == "--jobs") {
      std::uint32_t number = 0;
      if (!ParseBatchNumber(value, number) || number == 0 || number > 4096) {
        error = "option --jobs needs a whole number of threads from 1 to 4096, not \"" + value + "\"";
        return false;
      }
      // Set in two places because the two kinds of run look in different ones: RunCorpusMode
      // passes `jobs` on as the thread count, while the run with a window is given only the
      // settings.
      options.jobs = number;
      settings.Threads = number;
    } else if (const TMtldWay* way = MtldWayOf(name)) {
      // MtldWayOf serves both the check of known names and this branch, so a convention added to
      // kMtldWays is accepted without another edit here.
      if (!ParseMtldWay(*way, value, settings.MeasureOptions.mtldOptions)) {
        error = "option " + name + " takes " + way->first + " or " + way->second + ", not \"" + value + "\"";
        return false;
      }
    } else if (name == "--vocd-seed") {
      // Has a parser of its own because a seed may use all 64 bits, far past the limit of
      // ParseBatchNumber.
      if (!ParseVocdSeed(value, settings.MeasureOptions.vocdSeed)) {
        error = "option --vocd-seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
        return false;
      }
    } else if (name == "--measures") {
      // Names in any case, with '_' or '-', and the groups (stats/MeasureNames.h).
      settings.Measures = {};
      // Both sets are emptied first, so a second --measures replaces the choice of the first and
      // does not add to it.
      settings.MeasureOptions.order = {};
      std::string unknown;
      if (!ParseMeasureNames(value, settings.Measures, settings.MeasureOptions.order, unknown)) {
        // `unknown` holds the name that was refused. It is normalized before the comparison, so
        // the hint does not depend on how the user spelled it.
        if (NormalMeasureName(unknown) == "mattr") {
          // Python's per_text has it as a column; here it is a column of another file.
          error = "MATTR is TTR's mean over a file's windows: choose ttr, and STEM-MeasureMeans.txt gives it "
                  "for each file";
        } else {
          error = "unknown measure \"" + unknown + "\"; the measures are " + MeasureShortNames() +
                  ", or the groups window (all along the window), order (all of a text's order) and all";
        }
        return false;
      }
    } else {
      // Only --list gets here, the check of names having let nothing else through. It joins the
      // same vector as the plain names, which keeps the command-line order between them.
      options.inputs.push_back({text, true});
    }
  }
  // The checks from here on wait for the end of the loop because options may come in any order:
  // --measures may follow --per-text-only.
  if (options.perTextOnly && settings.Measures.Empty() && settings.MeasureOptions.order.Empty()) {
    error = "--per-text-only writes the chosen measures of each text: give --measures too";
    return false;
  }
  // --jobs is not among these, as it works in both kinds of run. When several of them are given,
  // the message names just one, --progress before --shard before --texts.
  if (!options.perTextOnly && (options.progress || !options.corpusFile.empty() || options.sharded)) {
    error = std::string(options.progress ? "--progress" : options.sharded ? "--shard" : "--texts") +
            " goes with --per-text-only";
    return false;
  }
  // RunCorpusMode reads either the corpus file or the inputs, so names given beside --texts would
  // be passed over without a word.
  if (!options.corpusFile.empty() && !options.inputs.empty()) {
    error = "--texts gives the texts: no FILE, FOLDER or --list beside it";
    return false;
  }
  return true;
}

std::string MeasureShortNames() {
  std::string names;
  for (int m = 0; m < kMeasureCount; ++m) {
    if (m > 0) names += ", ";
    names += MeasureInfo(static_cast<TMeasure>(m)).shortName;
  }
  // Each name here brings its comma in front, which reads well because the loop before has already
  // put at least one name down.
  for (const TOrderMeasureInfo& info : kOrderMeasureTable) names += std::string(", ") + info.shortName;
  return names;
}

// Leaves `value` alone when it returns false. Leading zeros are fine, so "007" is 7, but spaces, a
// fraction or a unit make the whole text invalid.
bool ParseBatchNumber(std::string_view text, std::uint32_t& value) {
  // The one negative number taken, and only in this spelling: "+-1" loses its plus below and then
  // fails at the dash.
  if (text == "-1") {
    value = 4294967295u;
    return true;
  }
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, not at the end: the number is then at most 4294967295 before the
    // next step, so ten times it plus 9 stays well within 64 bits and no long row of digits can
    // wrap round to a small value. 4294967296 fails at its last digit.
    if (number > 4294967295u) return false;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

// Keeps the order of the inputs and keeps duplicates: a file named twice is in the result twice.
std::vector<std::u16string> ExpandInputs(const std::vector<TBatchInput>& inputs, std::vector<std::string>& warnings,
                                         bool recursive) {
  std::vector<std::u16string> entries;
  for (const TBatchInput& input : inputs) {
    if (!input.isList) {
      // A folder gives its texts as a folder dropped on the window's list
      // does (run/FolderTexts.h).
      if (std::optional<TFolderTexts> folder = TextsOfFolder(input.name, recursive)) {
        for (std::u16string& text : folder->texts) entries.push_back(std::move(text));
        for (std::string& warning : folder->warnings) warnings.push_back(std::move(warning));
        continue;
      }
      // Not a folder, so the name goes in as given, without a look at whether it exists.
      entries.push_back(input.name);
      continue;
    }
    // A list is read once, so it may also come from a pipe, or be "-":
    // standard input.
    if (input.name == u"-") {
      const std::string bytes = ReadStandardInput();
      std::u16string text;
      try {
        text = DecodeUtf8(bytes);
      } catch (const TError& error) {
        // Only the decoding is inside the try, so this detail is not put on a failure to read
        // standard input itself.
        throw error.WithDetail("The list of names on standard input is not UTF-8.");
      }
      for (std::u16string& entry : SplitFileList(text)) entries.push_back(std::move(entry));
      continue;
    }
    TTextBuffer text;
    // A failure is not caught here, so an unreadable list ends the run instead of leaving it with
    // fewer texts than were asked for.
    ReadUtf8File(input.name, text, TInputKind::AnyFile);
    for (std::u16string& entry : SplitFileList(text.View())) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace lexaret
