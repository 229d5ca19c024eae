/*
 * Feeds short texts to a TSarvent and compares what comes out with numbers worked out by hand: the
 * series file, the averages and the distribution file. Tokens go in through
 * ProcessText.TokenizeString. The series is read back only after DrainAndFlushSeries, and the
 * distribution only after ExportToFile, since the tests read both from disk. Objects within one
 * test reuse the stem "out", so one is destroyed before the next is created. The last test checks
 * the records kept in memory against the files of the same run.
 */
#include "run/Sarvent.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "run/ArraysSink.h"
#include "run/NumberLog.h"
#include "numeric/NumberText.h"

namespace lexaret {
namespace {

using test::TTempDir;

const std::string kHeader = "Number of Tokens,Number of Types,Number of Hapax Legomena,Entropy";

std::string Commas(std::string text) {
  for (char& c : text) {
    if (c == '\t') c = ',';
  }
  return text;
}

// Series lines after the header, CR LF checked and dropped, TABs as commas.
std::vector<std::string> SeriesLines(const std::filesystem::path& path) {
  std::string text = test::ReadBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // Without the break, npos + 2 would wrap round to 1 and the loop would start again near the
    // beginning of the text.
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(Commas(text.substr(start, end - start)));
    start = end + 2;
  }
  // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
  // failure and front() needs its own guard.
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) {
    EXPECT_EQ(lines.front(), kHeader);
    lines.erase(lines.begin());
  }
  return lines;
}

class SarventTest : public ::testing::Test {
 protected:
  // `every` is the step between series lines: 1 writes a line for every full window, 0 writes
  // none.
  std::unique_ptr<TSarvent> Make(std::uint32_t lag, std::uint32_t every = 1) {
    return std::make_unique<TSarvent>(dir_.Name("out"), true, THow::JWhiteSpaces, lag, every);
  }
  // The series as it stands once everything written so far is handed over.
  std::vector<std::string> Series(TSarvent& sarvent) {
    sarvent.DrainAndFlushSeries();
    return SeriesLines(dir_ / "out-Series.txt");
  }
  // Reads what the last ExportToFile wrote. The byte order mark is dropped if there is one, as it
  // depends on the locale's code page. Text after the last CR LF is left out.
  std::vector<std::string> Distribution() {
    std::string text = test::ReadBytes(dir_ / "outDistribution.txt");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(Commas(text.substr(start, end - start)));
    }
    return lines;
  }

  TTempDir dir_;
};

// The windows are "a b", "b a" and "a c": each has 2 types, 2 hapaxes and entropy log2 2 = 1. A
// line carries the number of tokens read when its window ended, so the first one starts with 2.
TEST_F(SarventTest, LagTwoByHand) {
  auto sarvent = Make(2);
  sarvent->ProcessText.TokenizeString(u"a b a c");
  EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"2,2,2,1", "3,2,2,1", "4,2,2,1"}));
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "4,2,2,1");
  sarvent->ExportToFile();
  auto lines = Distribution();
  // Three blocks of three lines: a title, the possible values, and how many windows had each
  // value. Here all three windows had 2 types, hence "0,0,3,". The comma at the end stands for a
  // TAB.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Number of Types Distribution");
  EXPECT_EQ(lines[1], "0,1,2,");
  EXPECT_EQ(lines[2], "0,0,3,");
  EXPECT_EQ(lines[3], "Number of Hapax Legomena Distribution");
  EXPECT_EQ(lines[6], "Entropy Distribution");
}

// "a a" gives 1 type, 0 hapaxes and entropy 0; "a b" gives 2, 2 and 1. The averages over the two
// windows are 3/2 = 1.5, 2/2 = 1 and 1/2 = 0.5.
TEST_F(SarventTest, RepeatedWordLeavesAHapaxLess) {
  auto sarvent = Make(2);
  sarvent->ProcessText.TokenizeString(u"a a b");
  EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"2,1,0,0", "3,2,2,1"}));
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "3,1.5,1,0.5");
  sarvent->ExportToFile();
  auto lines = Distribution();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "1,0,1,");
  // The entropy values run from 0 to log2 2 = 1 in steps of 0.01, which makes 101 columns. "a a"
  // falls into the first and "a b" into the last.
  std::string values = "0,", counts = "1,";
  for (int k = 1; k <= 100; ++k) {
    values += RealText(k / 100.0) + ",";
    counts += (k == 100 ? "1," : "0,");
  }
  EXPECT_EQ(lines[7], values);
  EXPECT_EQ(lines[8], counts);
}

// With step 2 the windows end at tokens 2, 3 and 4, and the second of them gets the first line.
// Step 0 silences the series but not the averages, which still count every window.
TEST_F(SarventTest, OutputEvery) {
  {
    auto sarvent = Make(2, 2);
    sarvent->ProcessText.TokenizeString(u"a b a b");
    EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"3,2,2,1"}));
  }
  {
    auto sarvent = Make(2, 0);
    sarvent->ProcessText.TokenizeString(u"a b a b");
    EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{}));
    EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "4,2,2,1");
  }
}

TEST_F(SarventTest, WindowsOfDistinctWordsAndLagOne) {
  {
    // Four distinct words in each window give entropy log2 4 = 2; the first line waits for the
    // fourth token.
    auto sarvent = Make(4);
    sarvent->ProcessText.TokenizeString(u"a b c d a b c d");
    EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"4,4,4,2", "5,4,4,2", "6,4,4,2", "7,4,4,2", "8,4,4,2"}));
  }
  {
    // A window of one token is always one type and one hapax with entropy 0, even when the word
    // repeats the one before.
    auto sarvent = Make(1);
    sarvent->ProcessText.TokenizeString(u"a a");
    EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"1,1,1,0", "2,1,1,0"}));
  }
  {
    // A word that left the window comes back as a new type and hapax.
    auto sarvent = Make(2);
    sarvent->ProcessText.TokenizeString(u"a b c a");
    EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"2,2,2,1", "3,2,2,1", "4,2,2,1"}));
  }
}

// Only windows wholly inside a file count toward its averages.
TEST_F(SarventTest, AveragesPerFile) {
  auto sarvent = Make(3);
  sarvent->ProcessText.TokenizeString(u"a b c d");
  std::string first = Commas(sarvent->ExportAveragesAndResetThem());
  sarvent->ProcessText.TokenizeString(u"a a b");
  std::string second = Commas(sarvent->ExportAveragesAndResetThem());
  sarvent->ProcessText.TokenizeString(u"x");
  std::string third = Commas(sarvent->ExportAveragesAndResetThem());
  // Two windows of three distinct words: log2 3 = 1.58496250072116.
  EXPECT_EQ(first.substr(0, 19), "4,3,3,1.58496250072");
  // The second file's only window is "a a b": 2 types, 1 hapax.
  EXPECT_EQ(second.substr(0, 6), "3,2,1,");
  // The token is counted, but one token cannot fill a window of three within its own file, so
  // there is nothing to average.
  EXPECT_EQ(third, "1,N/A,N/A,N/A");
  // The export before this one also reset the token count, so an export with no new text reports
  // 0.
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "0,N/A,N/A,N/A");
  // The three texts hold 4 + 3 + 1 = 8 tokens, which make 8 - 3 + 1 = 6 windows.
  EXPECT_EQ(Series(*sarvent).size(), 6u);  // windows across the files are in the series
}

TEST_F(SarventTest, LagLongerThanTheText) {
  auto sarvent = Make(10);
  sarvent->ProcessText.TokenizeString(u"a b c");
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "3,N/A,N/A,N/A");
  sarvent->ExportToFile();
  // With no full window the titles are still written, each followed by an empty value line and an
  // empty count line.
  EXPECT_EQ(Distribution(), (std::vector<std::string>{"Number of Types Distribution", "", "",
                                                      "Number of Hapax Legomena Distribution", "", "",
                                                      "Entropy Distribution", "", ""}));
  EXPECT_EQ(Series(*sarvent).size(), 0u);
}

TEST_F(SarventTest, HugeLagAllocatesNothingUpFront) {
  // This is 2^32 - 1, the largest lag the type holds. At four bytes a place, a window stored in
  // full would take about 16 GiB.
  auto sarvent = Make(4294967295u);
  sarvent->ProcessText.TokenizeString(u"a b c");
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "3,N/A,N/A,N/A");
}

TEST_F(SarventTest, LagZeroFailsAtTheFirstTokenOrAverage) {
  {
    auto sarvent = Make(0);
    try {
      sarvent->ProcessText.TokenizeString(u"a");
      // Creating the object with lag 0 succeeds. Drain makes sure the token has reached the
      // window, so the error comes from one of the two calls in this block.
      sarvent->Drain();
      FAIL();
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "Floating point division by zero");
    }
  }
  {
    auto sarvent = Make(0);
    try {
      // No token was handed in here, so the error comes from the averages themselves and has
      // another message.
      sarvent->ExportAveragesAndResetThem();
      FAIL();
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "Invalid floating point operation");
    }
  }
}

TEST_F(SarventTest, SeriesFileThatCannotBeCreated) {
  try {
    // The constructor creates the series file at once and does not make the missing folder.
    TSarvent sarvent(dir_.Name("missing-folder/out"), true, THow::JLines, 2, 1);
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" + test::Shown(dir_ / "missing-folder/out-Series.txt") +
                                   "\". " + test::Reason(test::TReason::kMissingFolder));
  }
}

TEST_F(SarventTest, ClearStartsAnew) {
  auto sarvent = Make(2);
  sarvent->ProcessText.TokenizeString(u"a b a");
  // Clear drops the window and the counts along with the file. Otherwise the next text would go on
  // from token 4 and its first window would still hold the old "a".
  sarvent->Clear();
  EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{}));
  sarvent->ProcessText.TokenizeString(u"a a b");
  EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"2,1,0,0", "3,2,2,1"}));
  EXPECT_EQ(Commas(sarvent->ExportAveragesAndResetThem()), "3,1.5,1,0.5");
}

// Replayed numbers come from a file the run does not hold between the
// passes: one that names no word of the first pass is refused, not counted
// into the window's arrays; the others replay as read.
TEST_F(SarventTest, ReplayRefusesNumbersOfNoWord) {
  auto sarvent = Make(2);
  sarvent->ProcessText.TokenizeString(u"a b a");  // words 0 and 1
  sarvent->Drain();
  // Two words are known, so 2 is the smallest number that names none; the last one is the largest
  // the type holds.
  for (const std::uint32_t bad : {2u, 1000u, 0xFFFFFFFFu}) {
    TNumberLog log(dir_.Name("out.lexaret-numbers"));
    // A valid number comes before the bad one, to show that a refused log leaves nothing behind.
    log.Add(1);
    log.Add(bad);
    log.Finish();
    try {
      sarvent->Replay(log, 2);
      ADD_FAILURE() << bad << " replayed";
    } catch (const TError& error) {
      EXPECT_NE(error.Message().find("were changed"), std::string::npos) << error.Message();
    }
  }
  TNumberLog log(dir_.Name("out.lexaret-numbers"));
  log.Add(1);
  log.Add(0);
  log.Finish();
  sarvent->Replay(log, 2);
  // Two lines come from the first pass and two from the good log, at tokens 4 and 5. Had the valid
  // 1 of any refused log been counted, there would be more.
  EXPECT_EQ(Series(*sarvent), (std::vector<std::string>{"2,2,2,1", "3,2,2,1", "4,2,2,1", "5,2,2,1"}));
}

TEST_F(SarventTest, DistributionFileCodePage) {
  TLocaleSettings utf8;
  utf8.decimalSeparator = u',';
  test::TLocaleGuard guard(utf8);
  auto sarvent = Make(2);
  sarvent->ProcessText.TokenizeString(u"a a b");
  sarvent->ExportToFile();
  // The raw bytes are read because Distribution() would remove the mark this test looks for.
  std::string bytes = test::ReadBytes(dir_ / "outDistribution.txt");
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("\t0,01\t"), std::string::npos);

  TLocaleSettings ascii;
  ascii.codePage = "ANSI_X3.4-1968";
  // The old object goes first: an assignment alone would create the new one, on the same files,
  // while the old one still existed.
  sarvent.reset();
  sarvent = std::make_unique<TSarvent>(dir_.Name("out"), true, THow::JWhiteSpaces, 2, 1,
                                       std::make_shared<const TLocale>(ascii));
  sarvent->ExportToFile();
  EXPECT_EQ(test::ReadBytes(dir_ / "outDistribution.txt").substr(0, 28), "Number of Types Distribution");
}

// A file of ten million tokens at lag 2000 carries the sum of the window's
// types past 2^32; the average must still be right.
TEST_F(SarventTest, AveragesOfALongFileDoNotWrap) {
  // Step 0 keeps millions of lines out of the series file. The 9,998,001 windows of 2,000 types
  // sum to 19,996,002,000, well past 2^32 = 4,294,967,296.
  auto sarvent = Make(2000, 0);
  std::u16string word = u"w00000";
  // 10,000,000 tokens cycling through 2,000 distinct words: every window holds
  // all 2,000 words once.
  std::u16string text;
  text.reserve(7 * 2000);
  for (int k = 0; k < 2000; ++k) {
    // Writes k as five digits from the right, so 42 becomes "w00042" and all words have the same
    // length.
    for (int p = 5, v = k; p >= 1; --p, v /= 10) word[p] = static_cast<char16_t>(u'0' + v % 10);
    text += word;
    text += u' ';
  }
  for (int round = 0; round < 5000; ++round) sarvent->ProcessText.TokenizeString(text);
  std::string averages = Commas(sarvent->ExportAveragesAndResetThem());
  EXPECT_EQ(averages.substr(0, averages.rfind(',')), "10000000,2000,2000");
}

}  // namespace
}  // namespace lexaret

namespace lexaret {
namespace {

// The window's records in memory are what the files hold: the same
// windows, the same numbers, which are the files' text when written.
TEST(ArraysSink, HoldsWhatTheFilesHold) {
  test::TTempDir dir;
  std::string text;
  // Every fifth token is drawn from at most 7 words and the others from at most 97, so windows of
  // 50 mix frequent and rare words.
  for (int k = 0; k < 5000; ++k) text += "w" + std::to_string(k * 7919 % 311 % (k % 5 == 0 ? 7 : 97)) + " ";
  const TMeasureSet measures = kAllMeasures;
  // Declared outside the block below because the TSarvent is given its address and must not
  // outlive it.
  TArraysSink arrays(50, measures);
  {
    TSarvent sarvent(dir.Name("out"), true, THow::JWhiteSpaces, 50, 3, ProcessLocale(), measures, &arrays);
    sarvent.ProcessText.TokenizeString(std::u16string(text.begin(), text.end()));
    sarvent.DrainAndFlushSeries();
  }
  std::vector<std::string> series, measureLines;
  for (const auto& [name, lines] : {std::pair{"out-Series.txt", &series}, std::pair{"out-Measures.txt", &measureLines}}) {
    const std::string bytes = test::ReadBytes(dir / name);
    for (std::size_t start = bytes.find("\r\n") + 2, end; (end = bytes.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines->push_back(bytes.substr(start, end - start));
    }
  }
  ASSERT_EQ(arrays.tokens.size(), series.size());
  ASSERT_EQ(arrays.tokens.size(), measureLines.size());
  // Guards against comparing next to nothing: 5000 tokens at lag 50 make 4951 windows, and every
  // third gives 1650 lines.
  ASSERT_GT(series.size(), 1000u);
  const auto real = [](double value) {
    // Only NaN differs from itself; the files show it as N/A.
    if (value != value) return std::string("N/A");
    std::string text;
    AppendReal(text, value, ".");
    return text;
  };
  for (std::size_t k = 0; k < series.size(); ++k) {
    EXPECT_EQ(std::to_string(arrays.tokens[k]) + "\t" + std::to_string(arrays.types[k]) + "\t" +
                  std::to_string(arrays.hapax[k]) + "\t" + real(arrays.entropy[k]),
              series[k]);
    std::string line = std::to_string(arrays.tokens[k]);
    // The columns after the token count follow the order of Chosen().
    for (std::size_t m = 0; m < arrays.Chosen().size(); ++m) line += "\t" + real(arrays.Values(m)[k]);
    EXPECT_EQ(line, measureLines[k]);
  }
}

}  // namespace
}  // namespace lexaret
