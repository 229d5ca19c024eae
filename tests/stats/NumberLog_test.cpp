// The first pass's word numbers kept for the second: read back in order
// whatever the pieces asked for, from memory and from the file past the
// memory's bound, and the file gone with the log.
#include "stats/NumberLog.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lexaret {
namespace {

TEST(NumberLog, ReadBackInOrderFromMemoryAndFile) {
  const std::size_t chunk = TNumberLog::kChunk;
  const struct {
    const char* name;
    std::size_t memoryBytes;
    std::size_t count;
    bool spills;
  } cases[] = {
      {"none", 1 << 30, 0, false},
      {"a few", 1 << 30, 5, false},
      {"chunks exactly", 1 << 30, 2 * chunk, false},
      {"all in the file", 0, chunk + 7, true},
      {"one chunk in memory, the rest in the file", chunk * 4, 3 * chunk + 1, true},
      {"memory full, file empty", chunk * 4, chunk, false},
      {"memory full to the number", chunk * 4, chunk + 1, true},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    {
      TNumberLog log(dir.Name("Out.lexaret-numbers"), c.memoryBytes);
      for (std::size_t k = 0; k < c.count; ++k) log.Add(static_cast<std::uint32_t>(k * 2654435761u));
      log.Finish();
      EXPECT_EQ(log.Size(), c.count) << c.name;
      EXPECT_EQ(std::filesystem::exists(dir / "Out.lexaret-numbers"), c.spills) << c.name;
      std::size_t read = 0;
      std::size_t most = 1;
      for (;;) {
        const std::uint32_t* numbers;
        const std::size_t got = log.Next(numbers, most);
        if (got == 0) break;
        ASSERT_LE(got, most);
        for (std::size_t k = 0; k < got; ++k) {
          ASSERT_EQ(numbers[k], static_cast<std::uint32_t>((read + k) * 2654435761u)) << c.name << " " << read + k;
        }
        read += got;
        most = most * 3 + 1;  // pieces of every size, across the chunks' ends
      }
      EXPECT_EQ(read, c.count) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Out.lexaret-numbers")) << c.name;
  }
}

}  // namespace
}  // namespace lexaret
