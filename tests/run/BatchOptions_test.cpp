/*
 * Pins how a list of command-line arguments becomes run settings and an ordered list of inputs, or
 * else a usage error. Each test passes the arguments to ParseBatchOptions with an options object
 * and an error string, then checks the true or false it returns and what it left in one of the
 * two. Tables of cases hold the accepted spellings, the limits of the numbers and the exact
 * wording of errors. Where a test parses several times into one options object, a later call has
 * to replace what an earlier one chose.
 */
#include "batch/BatchOptions.h"

#include <gtest/gtest.h>

namespace lexaret {
namespace {

TEST(BatchOptions, DefaultsMatchTheWindow) {
  TBatchOptions options;
  std::string error;
  // No arguments at all still parse: an empty list of inputs is no usage error at this stage.
  ASSERT_TRUE(ParseBatchOptions({}, options, error));
  EXPECT_EQ(options.settings.OutputStem, u"Output");
  EXPECT_TRUE(options.settings.CaseSensitive);
  EXPECT_EQ(options.settings.Format, THow::JStandard);
  EXPECT_EQ(options.settings.LagLength, 100u);
  EXPECT_EQ(options.settings.OutputEvery, 1u);
  EXPECT_TRUE(options.settings.FileList.empty());
  EXPECT_EQ(options.settings.Threads, 0u);  // the processors the process may use
}

TEST(BatchOptions, EveryOption) {
  TBatchOptions options;
  std::string error;
  // A value may follow its option as the next argument or after '='. The bare "--" ends the
  // options, so "--b" after it is taken as a file name and not refused as an unknown option.
  ASSERT_TRUE(ParseBatchOptions({"a.txt", "--format", "tabs", "--lag", "-1", "--every=+16", "--out", "res/x",
                                 "--case-insensitive", "--list", "names", "b.txt", "--list=more", "--jobs", "3", "--",
                                 "--b"},
                                options, error))
      << error;
  EXPECT_EQ(options.settings.Format, THow::JTabDelimited);
  // -1 is taken as the largest 32-bit value, 2^32 - 1.
  EXPECT_EQ(options.settings.LagLength, 4294967295u);
  EXPECT_EQ(options.settings.OutputEvery, 16u);
  EXPECT_EQ(options.settings.OutputStem, u"res/x");
  EXPECT_FALSE(options.settings.CaseSensitive);
  EXPECT_EQ(options.settings.Threads, 3u);  // a whole run's threads too
  // Files and lists stay in the order written; a second list adds to the first.
  EXPECT_EQ(options.inputs, (std::vector<TBatchInput>{
                                {u"a.txt", false}, {u"names", true}, {u"b.txt", false}, {u"more", true}, {u"--b", false}}));
}

// Measures by their short names, in any order, or all; a name that is no
// measure's is a usage error that lists them.
TEST(BatchOptions, Measures) {
  TBatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseBatchOptions({"--measures", "yule,ttr"}, options, error)) << error;
  // The choice is a set, so "yule,ttr" and "ttr,yule" would compare equal here.
  EXPECT_EQ(options.settings.Measures, TMeasureSet::Of(TMeasure::kYule) | TMeasureSet::Of(TMeasure::kTtr));
  // Any case, '_' for '-', and the groups.
  const TOrderSet everyOrder = TOrderSet::First(kOrderMeasureCount);
  // One list feeds two sets: "HERDAN_C,vocd_d" puts the first name in the measures along the
  // window and the second in those of a text's order.
  const struct {
    const char* list;
    TMeasureSet along;
    TOrderSet order;
  } cases[] = {
      {"all", kAllMeasures, everyOrder},
      {"window", kAllMeasures, {}},
      {"Order,TTR", TMeasureSet::Of(TMeasure::kTtr), everyOrder},
      {"HERDAN_C,vocd_d", TMeasureSet::Of(TMeasure::kHerdanC),
       TOrderSet::Of(TOrderMeasure::kVocd)},
  };
  for (const auto& c : cases) {
    // The same options serve all cases, so each list must replace both sets. "window" comes right
    // after "all" and expects an empty order set, which fails if the earlier choice lingers.
    ASSERT_TRUE(ParseBatchOptions({"--measures", c.list}, options, error)) << c.list << ": " << error;
    EXPECT_EQ(options.settings.Measures, c.along) << c.list;
    EXPECT_EQ(options.settings.MeasureOptions.order, c.order) << c.list;
  }
  // An empty name counts as unknown too, whether between two commas or as the whole list.
  for (const char* bad : {"ttr,yules-k", "ttr,,hdd", ""}) {
    EXPECT_FALSE(ParseBatchOptions({"--measures", bad}, options, error)) << bad;
  }
  // Parsed again because the loop ended on the empty list, and the message checked next must be
  // the one about "yules-k".
  EXPECT_FALSE(ParseBatchOptions({"--measures", "ttr,yules-k"}, options, error));
  EXPECT_EQ(error, "unknown measure \"yules-k\"; the measures are " + MeasureShortNames() +
                       ", or the groups window (all along the window), order (all of a text's order) and all");
  EXPECT_NE(MeasureShortNames().find("herdan-vm, jarvis, hdd"), std::string::npos);
  // The spaces around the short name keep it from being found inside a longer one.
  for (int m = 0; m < kMeasureCount; ++m) {
    EXPECT_NE(BatchUsage().find(std::string("  ") + MeasureInfo(static_cast<TMeasure>(m)).shortName + " "),
              std::string::npos);
  }
}

TEST(BatchOptions, FormatsByNameOrIndex) {
  // The names stand in the order of THow's values, so "tabs" and "4" must give the same format. A
  // format added to kFormatCount needs its name here, or names[k] reads past the end.
  const char* names[] = {"standard", "arabic", "lines", "spaces", "tabs", "corpus"};
  for (int k = 0; k < kFormatCount; ++k) {
    for (std::string value : {std::string(names[k]), std::to_string(k)}) {
      TBatchOptions options;
      std::string error;
      ASSERT_TRUE(ParseBatchOptions({"--format", value}, options, error));
      EXPECT_EQ(options.settings.Format, static_cast<THow>(k));
    }
  }
}

TEST(BatchOptions, UsageErrors) {
  // Near misses of valid input: 6 is one past the last format index, format names keep their case
  // though measure names do not, and 18446744073709551616 is 2^64, one more than a seed can hold.
  // The seed takes no sign, unlike --lag and --every, and "directions" belongs to
  // --mtld-ma-combine, not to --mtld-ma-wrap.
  const std::vector<std::vector<std::string>> cases = {
      {"--format", "6"}, {"--format", "Standard"}, {"--lag"}, {"--bogus"}, {"-x"}, {"\xFF"},
      {"--vocd-seed", "-1"}, {"--vocd-seed", "+5"}, {"--vocd-seed", "18446744073709551616"}, {"--vocd-seed", ""},
      {"--mtld-ma-combine", "values"}, {"--mtld-combine", "pooled"}, {"--mtld-ma-wrap", "twice"},
      {"--mtld-ma-wrap", "directions"},
  };
  for (const auto& arguments : cases) {
    TBatchOptions options;
    std::string error;
    EXPECT_FALSE(ParseBatchOptions(arguments, options, error)) << arguments[0];
    EXPECT_FALSE(error.empty());
  }
  TBatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseBatchOptions(
      {"--vocd-seed", "18446744073709551615", "--mtld-ma-combine=directions", "--mtld-ma-wrap", "doubled"}, options,
      error));
  // 2^64 - 1, the largest seed, must arrive without losing a bit.
  EXPECT_EQ(options.settings.MeasureOptions.vocdSeed, 18446744073709551615u);
  EXPECT_TRUE(options.settings.MeasureOptions.mtldOptions.maByDirection);
  EXPECT_TRUE(options.settings.MeasureOptions.mtldOptions.maWrapDoubled);
  // Choosing how the moving-average variant combines must leave this separate choice at its
  // default.
  EXPECT_FALSE(options.settings.MeasureOptions.mtldOptions.tokensOverFactors);
  // A lone "-" is an input, although "-x" is refused as an option.
  ASSERT_TRUE(ParseBatchOptions({"-"}, options, error));
  EXPECT_EQ(options.inputs, (std::vector<TBatchInput>{{u"-", false}}));
  // A name users look for that is a column of another file here.
  EXPECT_FALSE(ParseBatchOptions({"--measures", "ttr,MATTR"}, options, error));
  EXPECT_NE(error.find("choose ttr, and STEM-MeasureMeans.txt"), std::string::npos) << error;
}

// Each usage error says which argument it is about, as given.
TEST(BatchOptions, UsageErrorsNameTheirArgument) {
  // Messages are compared whole, so any change of wording has to be made here too. Bytes that are
  // not UTF-8 appear escaped, the single byte FF as the four characters \xFF, which keeps the
  // message itself readable text. The scratch folder's name is relative, so the case needs a
  // working directory without such a folder.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"a.txt", "\xFF\xFE.txt"}, "the file name \"\\xFF\\xFE.txt\" is not UTF-8 text; Lexaret takes names and values in UTF-8"},
      {{"--out", "o\xFF"}, "the value of --out, \"o\\xFF\", is not UTF-8 text; Lexaret takes names and values in UTF-8"},
      {{"--out", ""}, "option --out needs a stem that names a file, such as results/run, not \"\""},
      {{"--out=results/"}, "option --out needs a stem that names a file, such as results/run, not \"results/\""},
      {{"--scratch-dir", "no such folder here"}, "option --scratch-dir needs a folder that exists, not \"no such folder here\""},
      {{"--per-text-only", "a.txt"}, "--per-text-only writes the chosen measures of each text: give --measures too"},
      {{"--per-text-only", "--measures", "ttr", "--shard", "4/3"},
       "option --shard needs K/N, the K-th of N shards (1 <= K <= N), such as 2/8, not \"4/3\""},
      {{"--per-text-only", "--measures", "ttr", "--texts", "c.txt", "a.txt"},
       "--texts gives the texts: no FILE, FOLDER or --list beside it"},
  };
  for (const auto& c : cases) {
    TBatchOptions options;
    std::string error;
    EXPECT_FALSE(ParseBatchOptions(c.arguments, options, error));
    EXPECT_EQ(error, c.error);
  }
}

// A number that is not exactly a whole number in range is a usage error that
// names the option and the text, never a silent 0.
TEST(BatchOptions, NumbersAreStrict) {
  // The edges of the range: 4294967295 passes and 4294967296 does not, and twenty nines overflow
  // 64 bits as well, so a wrapped result would show. Of the negatives only -1 is taken; even "-0"
  // is refused. Leading zeros stay decimal, "007" being 7. The value of an invalid row is not
  // compared.
  const struct {
    const char* text;
    bool valid;
    std::uint32_t value;
  } cases[] = {
      {"0", true, 0},           {"100", true, 100},         {"+7", true, 7},
      {"007", true, 7},         {"-1", true, 4294967295u},  {"4294967295", true, 4294967295u},
      {"4294967296", false, 0}, {"99999999999999999999", false, 0},
      {"1e3", false, 0},        {"3.5", false, 0},          {"5 ", false, 0},
      {" 5", false, 0},         {"", false, 0},             {"+", false, 0},
      {"-2", false, 0},         {"-0", false, 0},           {"$10", false, 0},
      {"0x10", false, 0},       {"abc", false, 0},          {"++1", false, 0},
  };
  for (const auto& c : cases) {
    // Both options must follow the same rules and differ only in the name the error gives.
    for (const char* option : {"--lag", "--every"}) {
      TBatchOptions options;
      std::string error;
      const bool parsed = ParseBatchOptions({option, c.text}, options, error);
      EXPECT_EQ(parsed, c.valid) << option << " [" << c.text << "]";
      if (!c.valid) {
        EXPECT_EQ(error, std::string("option ") + option + " needs a whole number from -1 to 4294967295, not \"" +
                             c.text + "\"");
        continue;
      }
      // Each option fills its own field, so the one to compare depends on which was passed.
      const std::uint32_t got =
          std::string(option) == "--lag" ? options.settings.LagLength : options.settings.OutputEvery;
      EXPECT_EQ(got, c.value) << option << " [" << c.text << "]";
    }
  }
}

}  // namespace
}  // namespace lexaret
