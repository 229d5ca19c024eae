// TSarvent where only POSIX can pull a folder away from under an open file.
#include "stats/Sarvent.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret {
namespace {

// A Clear whose new series file cannot be created fails and leaves the
// object as it was: it goes on counting into the old file.
TEST(SarventPosix, FailedClearKeepsTheOldState) {
  test::TTempDir dir_;
  std::filesystem::create_directory(dir_ / "sub");
  TSarvent sarvent(dir_.Name("sub/out"), true, THow::JWhiteSpaces, 2, 1);
  sarvent.ProcessText.TokenizeString(u"a b a");
  std::filesystem::remove_all(dir_ / "sub");
  try {
    sarvent.Clear();
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file \"" + test::Shown(dir_ / "sub/out-Series.txt") + "\". " +
                                   test::Reason(test::TReason::kMissingFolder));
  }
  sarvent.ProcessText.TokenizeString(u"b");
  EXPECT_EQ(sarvent.ExportAveragesAndResetThem(), "4\t2\t2\t1");  // the tokens before Clear still count
}

}  // namespace
}  // namespace lexaret
