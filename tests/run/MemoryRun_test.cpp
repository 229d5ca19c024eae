// The run without result files, read twice (both passes): a file must be in
// the second reading the file the first read, as on the road through
// files, or the run fails instead of counting another text's windows.
#include "run/MemoryRun.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "stats/Measures.h"
#include "stats/TextSequence.h"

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

// A double's bits, so that NaN equals NaN and -0 is not 0.
std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void ExpectSameFigures(const TTextFigures& a, const TTextFigures& b, const std::string& what) {
  EXPECT_EQ(a.tokens, b.tokens) << what;
  EXPECT_EQ(Bits(a.types), Bits(b.types)) << what;
  EXPECT_EQ(Bits(a.hapax), Bits(b.hapax)) << what;
  EXPECT_EQ(Bits(a.entropy), Bits(b.entropy)) << what;
  ASSERT_EQ(a.means.size(), b.means.size()) << what;
  for (std::size_t k = 0; k < a.means.size(); ++k) EXPECT_EQ(Bits(a.means[k]), Bits(b.means[k])) << what << " mean " << k;
  ASSERT_EQ(a.values.size(), b.values.size()) << what;
  for (std::size_t k = 0; k < a.values.size(); ++k) EXPECT_EQ(Bits(a.values[k]), Bits(b.values[k])) << what << " value " << k;
}

// Texts alone: a text's figures are the same bits alone as after hundreds
// of others, and on one thread or several, in input order; the window's
// entropy, which runs on from text to text otherwise, carries nothing over.
TEST(MemoryRun, TextsAloneAreTheirOwnOnAnyNumberOfThreads) {
  TRunSettings settings;
  settings.LagLength = 30;
  settings.OutputEvery = 0;
  settings.Format = THow::JWhiteSpaces;
  std::string unknown;
  ASSERT_TRUE(ParseMeasureList("all", settings.Measures, unknown));
  // The order's measures but vocd-D, whose samples cost the most and
  // depend on nothing before the text by their making.
  settings.MeasureOptions.order = TOrderSet::First(kOrderMeasureCount).Without(TOrderSet::Of(TOrderMeasure::kVocd));
  std::vector<TMemoryInput> inputs;
  std::uint64_t x = 12345;
  for (int t = 0; t < 300; ++t) {
    TMemoryInput input;
    const int length = 5 + t % 400;
    for (int k = 0; k < length; ++k) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      const std::uint64_t word = (x >> 33) % (3 + (x >> 60) * 40);
      input.text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + word % 26)) +
                    std::u16string(1, static_cast<char16_t>(u'a' + word / 26 % 26)) + u" ";
    }
    inputs.push_back(std::move(input));
  }
  TMemoryRunOptions options;
  options.textsAlone = true;
  const TMemoryResults one = RunInMemory(settings, inputs, options);
  ASSERT_EQ(one.texts.size(), inputs.size());
  for (const unsigned jobs : {2u, 4u, 7u}) {
    options.jobs = jobs;
    const TMemoryResults many = RunInMemory(settings, inputs, options);
    ASSERT_EQ(many.texts.size(), inputs.size());
    for (std::size_t t = 0; t < inputs.size(); ++t) {
      ExpectSameFigures(many.texts[t], one.texts[t], std::to_string(jobs) + " jobs, text " + std::to_string(t));
    }
  }
  options.jobs = 1;
  for (const std::size_t t : {std::size_t{0}, std::size_t{150}, std::size_t{299}}) {
    const TMemoryResults alone = RunInMemory(settings, {inputs[t]}, options);
    ExpectSameFigures(alone.texts[0], one.texts[t], "text " + std::to_string(t) + " alone");
  }
  // Without a window, on one thread and on four: the same values over the
  // whole text, and no average or mean.
  options.wholeTextsOnly = true;
  for (const unsigned jobs : {1u, 4u}) {
    options.jobs = jobs;
    const TMemoryResults whole = RunInMemory(settings, inputs, options);
    ASSERT_EQ(whole.texts.size(), inputs.size());
    for (std::size_t t = 0; t < inputs.size(); ++t) {
      const std::string where = "no window, " + std::to_string(jobs) + " jobs, text " + std::to_string(t);
      EXPECT_EQ(whole.texts[t].tokens, one.texts[t].tokens) << where;
      EXPECT_TRUE(std::isnan(whole.texts[t].types) && std::isnan(whole.texts[t].entropy)) << where;
      EXPECT_TRUE(whole.texts[t].means.empty()) << where;
      ASSERT_EQ(whole.texts[t].values.size(), one.texts[t].values.size()) << where;
      for (std::size_t k = 0; k < whole.texts[t].values.size(); ++k) {
        EXPECT_EQ(Bits(whole.texts[t].values[k]), Bits(one.texts[t].values[k])) << where << ", value " << k;
      }
    }
  }
  options.wholeTextsOnly = false;
  options.jobs = 1;
  // The window running on (the processing run's averages) carries the
  // earlier texts' rounding into the entropy: some text's average differs.
  options.textsAlone = false;
  const TMemoryResults stream = RunInMemory(settings, inputs, options);
  bool differs = false;
  for (std::size_t t = 0; t < inputs.size(); ++t) differs = differs || Bits(stream.texts[t].entropy) != Bits(one.texts[t].entropy);
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace lexaret
