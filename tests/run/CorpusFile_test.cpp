// Corpus files: the texts of one file, a line each, as lines, TSV or JSON
// Lines; what a line must be, and the line named where it is not.
#include "run/CorpusFile.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

// What one reading gave: names[k] belongs to texts[k], and error stays empty when the file was
// read to its end.
struct TRead {
  std::vector<std::u16string> names, texts;
  std::string error;
};

// Writes the bytes to a file and reads it back, at most `most` texts a call, until Next returns
// false. The file has the same name each time, so one folder serves all cases of a test.
TRead ReadAll(const test::TTempDir& dir, const std::string& bytes, TCorpusFormat format, TJsonFields fields = {},
              std::size_t most = 2) {
  test::WriteBytes(dir / "corpus", bytes);
  TRead read;
  try {
    // Opened inside the try, so a TError from opening is caught like one from reading.
    TCorpusFile file(dir.Name("corpus"), format, fields);
    // Next adds to the two vectors, so they gather the texts of all calls.
    while (file.Next(most, read.names, read.texts)) {
    }
  } catch (const TError& error) {
    read.error = error.Message();
  }
  return read;
}

// With two texts a call, the three-line cases need a second call, and the third line must still be
// named ":3": the count runs on between calls.
TEST(CorpusFile, EachLineATextWhateverTheFormat) {
  test::TTempDir dir;
  const std::u16string shown = dir.Name("corpus");
  // In the TSV case only the first TAB divides, so "two\tc\td" is the text "c\td" named "two". In
  // JSON Lines a number can serve as a name, 12 becoming "12", and fields not asked for are passed
  // over, nested ones too.
  const struct {
    const char* name;
    std::string bytes;
    TCorpusFormat format;
    TJsonFields fields;
    std::vector<std::u16string> names, texts;
  } cases[] = {
      {"lines, a mark, CR LF, an empty line, no last LF", "\xEF\xBB\xBF" "a b\r\n\nc d e", TCorpusFormat::kLines, {},
       {shown + u":1", shown + u":2", shown + u":3"}, {u"a b", u"", u"c d e"}},
      {"tsv, a TAB in the text", "one\ta b\ntwo\tc\td\n", TCorpusFormat::kTsv, {}, {u"one", u"two"}, {u"a b", u"c\td"}},
      {"jsonl, named by a field, escapes and a surrogate pair",
       "{\"id\": \"e1\", \"text\": \"caf\\u00e9 \\ud83d\\ude00\"}\n{\"text\": \"x\\ny\", \"id\": 12, \"n\": {\"deep\": [1]}}\n",
       TCorpusFormat::kJsonLines, {"text", "id"}, {u"e1", u"12"}, {u"caf\u00e9 \U0001F600", u"x\ny"}},
      {"jsonl, another field, named by line", "{\"body\": \"a\"}\n{\"body\": \"b\"}\n{\"body\": \"c\"}\n",
       TCorpusFormat::kJsonLines, {"body", ""}, {shown + u":1", shown + u":2", shown + u":3"}, {u"a", u"b", u"c"}},
  };
  for (const auto& c : cases) {
    const TRead read = ReadAll(dir, c.bytes, c.format, c.fields);
    EXPECT_EQ(read.error, "") << c.name;
    // Compared as a plain bool, so a failure prints the case's name but not the strings.
    EXPECT_TRUE(read.names == c.names) << c.name;
    EXPECT_TRUE(read.texts == c.texts) << c.name;
  }
}

TEST(CorpusFile, ALineThatIsNoTextIsNamed) {
  test::TTempDir dir;
  // Each case puts a good line first, so the line at fault is always the second.
  const std::string file = "Cannot read file \"" + test::Shown(dir / "corpus") + "\". Line 2 ";
  // The JSON cases refuse a raw byte FF and an escaped lone surrogate alike, and a number as the
  // text, though a number may be a name.
  const struct {
    std::string bytes;
    TCorpusFormat format;
    TJsonFields fields;
    std::string error;
  } cases[] = {
      {"a\tb\nno tab\n", TCorpusFormat::kTsv, {}, file + "is no name, TAB and text: it holds no TAB"},
      {"a\tb\n\tb\n", TCorpusFormat::kTsv, {}, file + "is no name, TAB and text: its name is empty"},
      {"{\"text\": \"a\"}\n[1, 2]\n", TCorpusFormat::kJsonLines, {}, file + "is no JSON object in UTF-8"},
      {"{\"text\": \"a\"}\n{\"text\": \"\xff\"}\n", TCorpusFormat::kJsonLines, {}, file + "is no JSON object in UTF-8"},
      {"{\"text\": \"a\"}\n{\"text\": \"\\ud800\"}\n", TCorpusFormat::kJsonLines, {}, file + "is no JSON object in UTF-8"},
      {"{\"text\": \"a\"}\n{\"text\": 3}\n", TCorpusFormat::kJsonLines, {}, file + "has no string field \"text\" for its text"},
      {"{\"text\": \"a\", \"id\": \"x\"}\n{\"text\": \"b\"}\n", TCorpusFormat::kJsonLines, {"text", "id"},
       file + "has no field \"id\" for its name"},
  };
  for (const auto& c : cases) {
    // One text a call: the good line is handed over first, and the error comes from a later call
    // that must still know its line number.
    EXPECT_EQ(ReadAll(dir, c.bytes, c.format, c.fields, 1).error, c.error) << c.bytes;
  }
  // Bytes that are not UTF-8 in a plain line: the encoding error, the line said.
  const TRead read = ReadAll(dir, "fine\nnot \xff fine\n", TCorpusFormat::kLines);
  EXPECT_EQ(read.error, "No mapping for the Unicode character exists in the target multi-byte code page");
}

}  // namespace
}  // namespace lexaret
