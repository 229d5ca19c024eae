// The run without result files, read twice (both passes): a file must be in
// the second reading the file the first read, as on the road through
// files, or the run fails instead of counting another text's windows.
#include "run/MemoryRun.h"

#include <filesystem>
#include <string>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"

namespace lexaret {
namespace {

TEST(MemoryRun, AFileChangedBetweenThePassesFailsTheRun) {
  const struct {
    const char* name;
    void (*change)(const std::filesystem::path&);
  } cases[] = {
      {"replaced by another of the same text",
       [](const std::filesystem::path& path) {
         test::WriteBytes(path.string() + ".new", "a b c a");
         std::filesystem::rename(path.string() + ".new", path);
       }},
      {"cut", [](const std::filesystem::path& path) { test::WriteBytes(path, "a b"); }},
      {"the same tokens, longer", [](const std::filesystem::path& path) { test::WriteBytes(path, "a  b c a"); }},
      {"touched",
       [](const std::filesystem::path& path) {
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
       }},
      {"unchanged", nullptr},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    test::WriteBytes(dir / "t.txt", "a b c a");
    TRunSettings settings;
    settings.LagLength = 2;
    settings.Format = THow::JWhiteSpaces;
    TMemoryInput input;
    input.kind = TMemoryInput::TKind::kFile;
    input.text = dir.Name("t.txt");
    TMemoryRunOptions options;
    options.bothPasses = true;
    options.beginning = [&](std::size_t, int pass) {
      if (pass == 2 && c.change != nullptr) c.change(dir / "t.txt");
    };
    try {
      const TMemoryResults results = RunInMemory(settings, {input}, options);
      EXPECT_EQ(c.change, nullptr) << c.name << ": counted";
      EXPECT_EQ(results.windows.tokens.size(), 7u) << c.name;  // 3, then the window runs on for 4
    } catch (const TError& error) {
      EXPECT_NE(c.change, nullptr) << c.name << ": " << error.Message();
      EXPECT_EQ(error.Message(), "Cannot read file \"" + test::Shown(dir / "t.txt") + "\". " + kReasonChanged) << c.name;
    }
  }
}

}  // namespace
}  // namespace lexaret
