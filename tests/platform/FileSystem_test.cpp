#include "platform/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

using test::TTempDir;

TEST(FileSystem, ExistenceCountsFilesNotDirectories) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_TRUE(FileExists(dir.Name("file")));
  EXPECT_TRUE(FileExists(dir.Name("link")));
  EXPECT_FALSE(FileExists(dir.Name("folder")));
  EXPECT_FALSE(FileExists(dir.Name("dangling")));
  EXPECT_FALSE(FileExists(dir.Name("missing")));
  EXPECT_FALSE(FileExists(u""));
}

TEST(FileSystem, OpenAndCreateErrorsNameTheFullPathAndReason) {
  TTempDir dir;
  std::filesystem::current_path(dir.Path());
  try {
    TInputFile file(u"missing.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file \"" + (dir / "missing.txt").string() + "\". No such file or directory");
  }
  try {
    TOutputFile file(u"no-folder/out.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + (dir / "no-folder/out.txt").string() + "\". No such file or directory");
  }
  // The path in a message is normalised: no "." or ".." steps.
  std::filesystem::create_directory(dir / "sub");
  try {
    TOutputFile file(u"./sub/.././no-folder/../nodir/r-Series.txt");
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + (dir / "nodir/r-Series.txt").string() + "\". No such file or directory");
  }
  std::filesystem::current_path("/");
}

TEST(FileSystem, ReadsAWholeFileLargerThanOnePiece) {
  TTempDir dir;
  std::string bytes = "\xEF\xBB\xBF";
  std::u16string expected;
  for (int k = 0; k < 700000; ++k) {  // 2.1 MB of two-byte characters straddling pieces
    bytes += "\xC3\xA9";
    bytes += static_cast<char>('a' + k % 26);
    expected += u'\u00E9';
    expected += static_cast<char16_t>(u'a' + k % 26);
  }
  test::WriteBytes(dir / "big.txt", bytes);
  TTextBuffer text;
  ReadUtf8File(dir.Name("big.txt"), text);
  EXPECT_TRUE(text.View() == expected);
}

// A write that fails part-way leaves the file at its last complete line.
TEST(FileSystem, FailedWriteIsReportedAndCutsBackToTheLastLine) {
  TTempDir dir;
  TOutputFile file(dir.Name("out"));
  file.Write("one\r\ntwo\r\nthr");
  {
    test::TFileSizeLimit limit(18);
    try {
      file.Write("ee\r\nfour\r\n");  // the limit falls inside "four"
      FAIL();
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "Cannot write file \"" + (dir / "out").string() + "\". File too large");
    }
  }
  file.Close();
  EXPECT_EQ(test::ReadBytes(dir / "out"), "one\r\ntwo\r\nthree\r\n");
}

// Only "not there" is missing; any other failure to look at a name is an
// error, so that a folder that may not be searched never reads as missing.
TEST(FileSystem, ANameThatCannotBeExaminedIsAnErrorNotMissing) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "closed");
  test::WriteBytes(dir / "closed" / "a.txt", "x");
  std::filesystem::permissions(dir / "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(dir / "loop2", dir / "loop1");
  std::filesystem::create_symlink(dir / "loop1", dir / "loop2");
  EXPECT_FALSE(FileExists(dir.Name("file/below")));  // a file on the way: missing
  const struct {
    std::string name, reason;
  } cases[] = {
      {"closed/a.txt", "Permission denied"},
      {"loop1", "Too many levels of symbolic links"},
      {std::string(5000, 'n'), "File name too long"},
  };
  test::TWithoutRootRights asNobody;
  for (const auto& c : cases) {
    try {
      FileExists(dir.Name(c.name));
      ADD_FAILURE() << c.name.substr(0, 20) << " counted as missing or present";
    } catch (const TError& error) {
      EXPECT_EQ(error.Message(), "Cannot open file \"" + (dir / c.name).string() + "\". " + c.reason);
    }
  }
}

// Every text is read twice, so an input must be a regular file; anything
// else is refused at once, without waiting for a writer that never comes.
TEST(FileSystem, InputsThatAreNoRegularFilesAreRefusedWithoutBlocking) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket").string();
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);  // what /dev/stdin is in "cat a | lexaret-batch /dev/stdin"
  const std::string pipeName = "/proc/self/fd/" + std::to_string(pipeFds[0]);

  for (const std::string& name : {(dir / "fifo").string(), socketPath, std::string("/dev/zero"),
                                   std::string("/dev/null"), pipeName}) {
    test::WithinSeconds(10, [&] {
      TTextBuffer text;
      try {
        ReadUtf8File(DecodeUtf8(name), text);
        ADD_FAILURE() << name << " was read";
      } catch (const TError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file \"" + name + "\". Not a regular file") << name;
      }
    });
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ::close(socketFd);
}

TEST(FileSystem, ResultNamesThatAreNoRegularFilesAreRefusedWithoutBlocking) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/null", dir / "null");
  for (const char* name : {"fifo", "null"}) {
    test::WithinSeconds(10, [&] {
      try {
        TOutputFile file(dir.Name(name));
        ADD_FAILURE() << name << " was created";
      } catch (const TError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file \"" + (dir / name).string() + "\". Not a regular file");
      }
    });
  }
}

// A result file is held from its creation to its closing: a second writer
// is refused and empties nothing.
TEST(FileSystem, AResultFileIsHeldUntilItIsClosed) {
  TTempDir dir;
  auto first = std::make_unique<TOutputFile>(dir.Name("out"));
  first->Write("line\r\n");
  try {
    TOutputFile second(dir.Name("out"));
    FAIL() << "a held file was created again";
  } catch (const TError& error) {
    EXPECT_EQ(error.Message(),
              "Cannot create file \"" + (dir / "out").string() + "\". Another run of Lexaret is using the file");
  }
  EXPECT_EQ(test::ReadBytes(dir / "out"), "line\r\n");
  first->Close();
  TOutputFile again(dir.Name("out"));  // free once closed, and replaced
  EXPECT_EQ(test::ReadBytes(dir / "out"), "");
}

TEST(Error, ContextNamesTheFileOfAMessageThatNamesNone) {
  TTempDir dir;
  test::WriteBytes(dir / "bad", "ok \xC0\xAF");
  TTextBuffer text;
  try {
    ReadUtf8File(dir.Name("bad"), text);
    FAIL();
  } catch (const TError& error) {
    EXPECT_EQ(ErrorForDisplay(error),
              "No mapping for the Unicode character exists in the target multi-byte code page.\n"
              "while reading \"" + (dir / "bad").string() + "\"");
  }
  EXPECT_EQ(ErrorForDisplay(TError::DivisionByZero()), "Floating point division by zero.");
}

TEST(Error, DisplayAddsAFullStopAfterAnythingAboveIt) {
  EXPECT_EQ(MessageForDisplay("Done"), "Done.");
  EXPECT_EQ(MessageForDisplay("Cannot open file \"a\". Permission denied"),
            "Cannot open file \"a\". Permission denied.");
  EXPECT_EQ(MessageForDisplay("ends with a stop."), "ends with a stop.");
  EXPECT_EQ(MessageForDisplay("ends with a comma,"), "ends with a comma,");
  EXPECT_EQ(MessageForDisplay("caf\xC3\xA9"), "caf\xC3\xA9.");
  EXPECT_EQ(MessageForDisplay(""), "");
  EXPECT_EQ(TrimReason("Access is denied. \r\n"), "Access is denied");
}

}  // namespace
}  // namespace lexaret
