// The first pass's word numbers kept for the second: read back in order
// whatever the pieces asked for, from memory and from the file past the
// memory's bound, each in as few bytes as its size needs; the file has no
// name, so nothing of it is ever in the folder.
#include "run/NumberLog.h"

#include <filesystem>
#include <random>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

// Numbers of every width, small ones most often, as in a text.
std::vector<std::uint32_t> Numbers(std::size_t count, int widest, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> numbers(count);
  for (std::uint32_t& number : numbers) {
    const int width = static_cast<int>(random() % (widest + 1));
    number = static_cast<std::uint32_t>(random() & ((std::uint64_t{1} << width) - 1));
  }
  return numbers;
}

std::vector<std::uint32_t> ReadAll(TNumberLog& log) {
  std::vector<std::uint32_t> read;
  std::size_t most = 1;
  for (;;) {
    const std::uint32_t* numbers;
    const std::size_t got = log.Next(numbers, most);
    if (got == 0) break;
    EXPECT_LE(got, most);
    read.insert(read.end(), numbers, numbers + got);
    most = most * 3 + 1;  // pieces of every size, across the chunks' ends
  }
  return read;
}

TEST(NumberLog, ReadBackInOrderFromMemoryAndFile) {
  const std::size_t chunk = TNumberLog::kChunkBytes;
  const struct {
    const char* name;
    std::size_t memoryBytes;
    std::size_t count;
    int widest;  // bits of the largest numbers
    bool spills;
  } cases[] = {
      {"none", 1 << 30, 0, 32, false},
      {"a few", 1 << 30, 5, 32, false},
      {"several chunks", 1 << 30, 3'000'000, 32, false},
      {"no memory asked for: one chunk in memory all the same", 0, 2'000'000, 32, true},
      {"one chunk in memory, the rest in the file", chunk, 4'000'000, 32, true},
      // One byte each: a chunk holds all but the last few bytes of its size.
      {"one-byte numbers, two chunks in memory", 2 * chunk, chunk, 7, false},
      {"one-byte numbers past one chunk", chunk, chunk, 7, true},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    const std::vector<std::uint32_t> numbers = Numbers(c.count, c.widest, 5);
    {
      TNumberLog log(dir.Name(""), c.memoryBytes);
      for (std::uint32_t number : numbers) log.Add(number);
      log.Finish();
      EXPECT_EQ(log.Size(), c.count) << c.name;
      if (c.widest == 7) {
        EXPECT_EQ(log.Bytes(), c.count) << c.name;
      }
      EXPECT_EQ(log.Spilled(), c.spills) << c.name;
      // Nothing in the folder that another program could open (POSIX: no
      // name at all; Windows: a name that no other handle may open).
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_THROW(TInputFile(entry.path().u16string()), TError) << c.name;
      }
      EXPECT_EQ(ReadAll(log), numbers) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.name;
  }
}

// A number takes one byte below 2^7, two below 2^14, and so on to five.
TEST(NumberLog, EachNumberTakesTheBytesItsSizeNeeds) {
  const struct {
    std::uint32_t number;
    std::uint64_t bytes;
  } cases[] = {{0, 1},          {127, 1},       {128, 2},        {16383, 2},        {16384, 3},
               {(1u << 21) - 1, 3}, {1u << 21, 4}, {(1u << 28) - 1, 4}, {1u << 28, 5}, {0xFFFFFFFFu, 5}};
  test::TTempDir dir;
  for (const auto& c : cases) {
    TNumberLog log(dir.Name(""));
    log.Add(c.number);
    log.Add(c.number);
    log.Finish();
    EXPECT_EQ(log.Bytes(), 2 * c.bytes) << c.number;
    EXPECT_EQ(ReadAll(log), (std::vector<std::uint32_t>{c.number, c.number}));
  }
}

// A folder that cannot hold the scratch file: the system's folder for
// temporary files holds it instead.
TEST(NumberLog, SpillsToTheTemporaryFolderWhenTheResultsFolderCannotHoldIt) {
  test::TTempDir dir;
  const std::vector<std::uint32_t> numbers = Numbers(2'000'000, 32, 9);
  TNumberLog log(dir.Name("no such folder"), 0);
  for (std::uint32_t number : numbers) log.Add(number);
  log.Finish();
  EXPECT_TRUE(log.Spilled());
  EXPECT_EQ(ReadAll(log), numbers);
}

}  // namespace
}  // namespace lexaret
