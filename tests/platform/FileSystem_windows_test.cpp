// File system cases as Windows sets them up: devices and named pipes are no
// regular files, and a file held without sharing cannot be opened again.
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <string>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "platform/WindowsText.h"

namespace lexaret {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every text is read twice, so an input must be a regular file: a device or
// a named pipe is refused at once.
TEST(FileSystem, InputsThatAreNoRegularFilesAreRefusedWithoutBlocking) {
  const std::u16string pipeName = u"\\\\.\\pipe\\lexaret-test-" + std::u16string(1, u'a' + (::GetCurrentProcessId() % 26));
  const HANDLE server = ::CreateNamedPipeW(WideName(pipeName).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                           4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  for (const std::u16string& name : {std::u16string(u"NUL"), pipeName}) {
    test::WithinSeconds(10, [&] {
      TTextBuffer text;
      try {
        ReadUtf8File(name, text);
        ADD_FAILURE() << "a device or pipe was read";
      } catch (const TError& error) {
        EXPECT_TRUE(EndsWith(error.Message(), ". Not a regular file")) << error.Message();
        EXPECT_EQ(error.Message().rfind("Cannot open file \"", 0), 0u) << error.Message();
      }
    });
  }
  ::CloseHandle(server);
}

TEST(FileSystem, AResultNameThatIsADeviceIsRefused) {
  try {
    TOutputFile file(u"NUL");
    FAIL() << "NUL was created";
  } catch (const TError& error) {
    EXPECT_TRUE(EndsWith(error.Message(), ". Not a regular file")) << error.Message();
  }
}

}  // namespace
}  // namespace lexaret
