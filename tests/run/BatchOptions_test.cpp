#include "batch/BatchOptions.h"

#include <gtest/gtest.h>

namespace lexaret {
namespace {

TEST(BatchOptions, DefaultsMatchTheWindow) {
  TBatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseBatchOptions({}, options, error));
  EXPECT_EQ(options.settings.OutputStem, u"Output");
  EXPECT_TRUE(options.settings.CaseSensitive);
  EXPECT_EQ(options.settings.Format, THow::JStandard);
  EXPECT_EQ(options.settings.LagLength, 100u);
  EXPECT_EQ(options.settings.OutputEvery, 1u);
  EXPECT_TRUE(options.settings.FileList.empty());
}

TEST(BatchOptions, EveryOption) {
  TBatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseBatchOptions({"a.txt", "--format", "tabs", "--lag", "-1", "--every=$10", "--out", "res/x",
                                 "--case-insensitive", "--list", "names", "--", "--b"},
                                options, error))
      << error;
  EXPECT_EQ(options.settings.Format, THow::JTabDelimited);
  EXPECT_EQ(options.settings.LagLength, 4294967295u);
  EXPECT_EQ(options.settings.OutputEvery, 16u);
  EXPECT_EQ(options.settings.OutputStem, u"res/x");
  EXPECT_FALSE(options.settings.CaseSensitive);
  EXPECT_EQ(options.listFile, u"names");
  EXPECT_EQ(options.settings.FileList, (std::vector<std::u16string>{u"a.txt", u"--b"}));
}

TEST(BatchOptions, FormatsByNameOrIndex) {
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
  const std::vector<std::vector<std::string>> cases = {
      {"--format", "6"}, {"--format", "Standard"}, {"--lag"}, {"--bogus"}, {"-x"}, {"\xFF"},
  };
  for (const auto& arguments : cases) {
    TBatchOptions options;
    std::string error;
    EXPECT_FALSE(ParseBatchOptions(arguments, options, error)) << arguments[0];
    EXPECT_FALSE(error.empty());
  }
  TBatchOptions options;
  std::string error;
  ASSERT_TRUE(ParseBatchOptions({"--lag", "abc", "-"}, options, error));  // read as the window reads: 0
  EXPECT_EQ(options.settings.LagLength, 0u);
  EXPECT_EQ(options.settings.FileList, std::vector<std::u16string>{u"-"});
}

}  // namespace
}  // namespace lexaret
