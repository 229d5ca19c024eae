// The series writer: every line reaches the file, in order, soon without
// being asked, at once when asked, and when the writer goes away.
#include "stats/SeriesWriter.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "TestSupport.h"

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
