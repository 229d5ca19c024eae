// The series writer: every line reaches the file, in order, soon without
// being asked, at once when asked, and when the writer goes away.
#include "run/SeriesWriter.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "numeric/NumberText.h"

namespace lexaret {
namespace {

void WriteLine(TSeriesWriter& writer, const std::string& line) {
  char* room = writer.LineRoom();
  std::memcpy(room, line.data(), line.size());
  writer.LineWritten(room + line.size());
}

// Lines of varying length, enough to go round the writer's buffers several
// times.
std::string ManyLines(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += std::to_string(k) + "\t" + std::string(static_cast<std::size_t>(k % 97), 'x') + "\r\n";
  return text;
}

TEST(SeriesWriter, LinesArriveInOrderWhenFlushedAndWhenDestroyed) {
  test::TTempDir dir;
  const std::string text = ManyLines(60000);  // about 3.3 MB
  {
    TSeriesWriter writer(dir.Name("flushed"));
    writer.Write("header\r\n");
    for (std::size_t start = 0, end; start < text.size(); start = end) {
      end = text.find('\n', start) + 1;
      WriteLine(writer, text.substr(start, end - start));
    }
    writer.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "flushed"), "header\r\n" + text);
    WriteLine(writer, "last\r\n");
    writer.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "flushed"), "header\r\n" + text + "last\r\n");
  }
  {
    TSeriesWriter writer(dir.Name("destroyed"));
    writer.Write(text);
  }
  EXPECT_EQ(test::ReadBytes(dir / "destroyed"), text);
}

// A file watched during a long run grows: a line is in the file shortly
// after it was written, with no Flush and no further line.
TEST(SeriesWriter, ALineArrivesWithoutBeingAsked) {
  test::TTempDir dir;
  TSeriesWriter writer(dir.Name("watched"));
  WriteLine(writer, "1\t1\t1\t0\r\n");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::file_size(dir / "watched") == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(test::ReadBytes(dir / "watched"), "1\t1\t1\t0\r\n");
}

// A series file is written as records and made text by the writer thread:
// the same text as the numbers' own, pieces of text between records kept
// where they were, across many buffers, with the locale's separator.
TEST(SeriesWriter, SeriesRecordsBecomeTheirLines) {
  test::TTempDir dir;
  const std::string longHeader(3000, 'h');  // longer than one entry
  for (const std::string separator : {".", ",", "\xD9\xAB"}) {
    std::string expected = longHeader + "\r\n";
    {
      TSeriesWriter writer(dir.Name("series"), TSeriesWriter::TSeriesLines{separator});
      writer.Write(longHeader + "\r\n");
      std::uint64_t state = 7;
      for (std::uint64_t k = 1; k <= 200000; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint64_t tokens = k % 1000 == 0 ? k * 99999999999ull : k;
        const auto types = static_cast<std::uint32_t>(state >> 40);
        const auto hapax = static_cast<std::uint32_t>(k % 2 == 0 ? state >> 61 : state >> 32);
        const double entropy = k % 3 == 0 ? 0.0 : static_cast<double>(state >> 11) * 0x1p-50;
        writer.SeriesLine(tokens, types, hapax, entropy);
        for (const auto& [number, text] : std::initializer_list<std::pair<std::uint64_t, std::string>>{
                 {tokens, "\t"}, {types, "\t"}, {hapax, "\t"}}) {
          AppendWhole(expected, number);
          expected += text;
        }
        AppendReal(expected, entropy, separator);
        expected += "\r\n";
        if (k % 50000 == 0) {
          writer.Write("between\r\n");
          expected += "between\r\n";
        }
      }
    }
    EXPECT_EQ(test::ReadBytes(dir / "series"), expected) << separator;
  }
}

TEST(SeriesWriter, RecreateWritesOutTheOldLinesAndStartsEmpty) {
  test::TTempDir dir;
  TSeriesWriter writer(dir.Name("series"));
  WriteLine(writer, "old\r\n");
  writer.Recreate();
  EXPECT_EQ(test::ReadBytes(dir / "series"), "");
  WriteLine(writer, "new\r\n");
  writer.Flush();
  EXPECT_EQ(test::ReadBytes(dir / "series"), "new\r\n");
}

}  // namespace
}  // namespace lexaret
