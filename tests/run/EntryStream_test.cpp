// The corpus run's entries: list files read a piece at a time give the
// lines the whole file gives, wherever a piece ends (in a CR LF, in a
// character, in a name), counted before they are read.
#include "run/EntryStream.h"

#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"

namespace lexaret {
namespace {

std::vector<std::u16string> ReadAll(TEntryStream& stream, std::size_t most) {
  std::vector<std::u16string> names;
  while (stream.Next(most, names)) {
  }
  return names;
}

TEST(EntryStream, AListFileGivesTheWholeFilesLinesInAnyPieces) {
  test::TTempDir dir;
  // Breaks of every kind next to each other, empty lines, a character of
  // three bytes, a mark, and a U+0000 that ends the list.
  const char* const units[] = {"a", "bc", "\r", "\n", "\r\n", "\n\r", "\xE2\x82\xAC", " ", "name.txt"};
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
    const int count = static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) bytes += units[random() % std::size(units)];
    if (round % 7 == 0) bytes += std::string(1, '\0') + "after\n";
    test::WriteBytes(dir / "list.txt", bytes);
    const std::u16string whole = DecodeUtf8(bytes.substr(round % 3 == 0 ? 3 : 0));
    const std::vector<std::u16string> want = SplitFileList(whole);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1} << 20}) {
      TEntryStream stream(piece);
      stream.AddNames({u"given"});
      stream.AddListFile(dir.Name("list.txt"));
      stream.AddNames({u"last"});
      std::vector<std::u16string> expected = {u"given"};
      expected.insert(expected.end(), want.begin(), want.end());
      expected.push_back(u"last");
      EXPECT_EQ(stream.Count(), expected.size()) << "round " << round << ", pieces of " << piece;
      EXPECT_EQ(ReadAll(stream, 1 + round % 4), expected) << "round " << round << ", pieces of " << piece;
    }
  }
}

TEST(EntryStream, AListThatIsNoUtf8GivesNoName) {
  test::TTempDir dir;
  test::WriteBytes(dir / "list.txt", "one.txt\ntwo.txt\n\xFF\n");
  TEntryStream stream(4);
  stream.AddListFile(dir.Name("list.txt"));
  std::vector<std::u16string> names;
  EXPECT_THROW(stream.Next(1, names), TError);
  EXPECT_TRUE(names.empty());
  EXPECT_THROW(TEntryStream().AddListFile(dir.Name("missing.txt")), TError);
}

}  // namespace
}  // namespace lexaret
