// File system cases only POSIX can set up: symbolic links, permissions of
// a folder, FIFOs, sockets and devices, a file size limit, a file changed
// while it is read.
#include "platform/FileSystem.h"

#include <filesystem>
#include <optional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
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

TEST(FileSystem, ExistenceFollowsSymbolicLinks) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "x");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_TRUE(FileExists(dir.Name("link")));
  EXPECT_FALSE(FileExists(dir.Name("dangling")));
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
  const struct {
    std::string name, reason;
  } cases[] = {
      {"closed/a.txt", "Permission denied"},
      {"loop1", "Too many levels of symbolic links"},
      {std::string(5000, 'n'), "File name too long"},
  };
  test::TWithoutRootRights asNobody;
  for (const auto& c : cases) {
    // The stamp the second pass compares is looked at the same way.
    for (const bool stamp : {false, true}) {
      try {
        if (stamp) {
          StampOfFile(dir.Name(c.name));
        } else {
          FileExists(dir.Name(c.name));
        }
        ADD_FAILURE() << c.name.substr(0, 20) << " counted as missing or present" << (stamp ? " by its stamp" : "");
      } catch (const TError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file \"" + (dir / c.name).string() + "\". " + c.reason);
      }
    }
  }
}

// A file's stamp by one look at its name is the one opening it gives;
// links are followed; what FileExists calls missing has none.
TEST(FileSystem, AStampByNameIsTheStampOfTheOpenedFile) {
  TTempDir dir;
  test::WriteBytes(dir / "file", "some text");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  std::filesystem::create_directory(dir / "folder");
  const TFileStamp opened = TInputFile(dir.Name("file")).StampAtOpening();
  EXPECT_EQ(opened.size, 9u);
  for (const char* name : {"file", "link"}) {
    const std::optional<TFileStamp> stamp = StampOfFile(dir.Name(name));
    ASSERT_TRUE(stamp.has_value()) << name;
    EXPECT_TRUE(*stamp == opened) << name;
  }
  for (const char* name : {"missing", "dangling", "folder", "file/below"}) EXPECT_FALSE(StampOfFile(dir.Name(name))) << name;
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
      try {
        StampOfFile(DecodeUtf8(name));
        ADD_FAILURE() << name << " has a stamp";
      } catch (const TError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file \"" + name + "\". Not a regular file") << name;
      }
    });
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ::close(socketFd);
}

// What is decoded is what was checked, or an error: a file read in one
// piece is decoded from that piece, whatever happens to the file after the
// check; one read again piece by piece must give the same bytes. Its first
// bytes are kept for a look at what it is. (Windows lets nobody change a
// file while it is read.)
TEST(FileSystem, AFileIsDecodedAsItWasCheckedOrNotAtAll) {
  TTempDir dir;
  const struct {
    const char* name;
    std::size_t piece;
    std::string after;  // the file's bytes once checked
    bool changed;
  } cases[] = {
      {"one piece, appended to", TUtf8FileReader::kDefaultPiece, "abc def ghi", false},
      {"one piece, cut", TUtf8FileReader::kDefaultPiece, "abc", false},
      {"pieces, appended to", 4, "abc defXYZ", true},
      {"pieces, cut", 4, "abc", true},
  };
  for (const auto& c : cases) {
    test::WriteBytes(dir / "text", "abc def");
    TUtf8FileReader reader(dir.Name("text"), {}, nullptr, c.piece);
    reader.Check();
    EXPECT_EQ(reader.Beginning(), "abc def") << c.name;
    test::WriteBytes(dir / "text", c.after);
    TTextBuffer text;
    try {
      while (reader.ReadPiece(text)) {
      }
      EXPECT_FALSE(c.changed) << c.name;
      EXPECT_TRUE(text.View() == u"abc def") << c.name;
    } catch (const TError& error) {
      EXPECT_TRUE(c.changed) << c.name;
      EXPECT_NE(error.Message().find(kReasonChanged), std::string::npos) << c.name;
    }
  }
}

TEST(FileSystem, ResultNamesThatAreNoRegularFilesAreRefusedWithoutBlockingOrFollowing) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/null", dir / "null");
  test::WriteBytes(dir / "victim", "the user's");
  std::filesystem::create_symlink(dir / "victim", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  std::filesystem::create_directory(dir / "folder");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"fifo", kReasonNotRegularFile},   {"null", kReasonLinkInTheWay},        {"link", kReasonLinkInTheWay},
      {"dangling", kReasonLinkInTheWay}, {"folder", kReasonFolderInTheWay},
  };
  for (const auto& c : cases) {
    test::WithinSeconds(10, [&] {
      try {
        TOutputFile file(dir.Name(c.name));
        ADD_FAILURE() << c.name << " was created";
      } catch (const TError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file \"" + (dir / c.name).string() + "\". " + c.reason);
      }
    });
  }
  EXPECT_EQ(test::ReadBytes(dir / "victim"), "the user's");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
}

TEST(FileSystem, AnExistingResultFileIsReplacedInPlace) {
  TTempDir dir;
  test::WriteBytes(dir / "out", "earlier lines\n");
  {
    TOutputFile file(dir.Name("out"));
    file.Write("new\n");
    file.Close();
  }
  EXPECT_EQ(test::ReadBytes(dir / "out"), "new\n");
}

// A killed run's file aside is removed only while it is certainly that
// file: of this user, no link, held by no live run, in a folder no one
// else may put another file under its name.
TEST(FileSystem, ALeftoverIsRemovedOnlyWhenCertainlyTheRunsOwn) {
  const struct {
    const char* name;
    mode_t folderMode;
    bool held, otherFile, link, removed;
  } cases[] = {
      {"plain", 0755, false, false, false, true},
      {"held by a live run", 0755, true, false, false, false},
      {"another file by now", 0755, false, true, false, false},
      {"a link by now", 0755, false, false, true, false},
      {"in a folder all may write to", 0777, false, false, false, false},
      {"in such a folder with the sticky bit", 01777, false, false, false, true},
  };
  for (const auto& c : cases) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(::chmod((dir / "out").c_str(), c.folderMode), 0);
    const std::filesystem::path aside = dir / "out" / "rDistribution.txt.lexaret-partial";
    test::WriteBytes(aside, "Number of Types Distribution\r\n");
    const std::optional<TFileIdentity> identity = IdentifyFile(dir.Name("out/rDistribution.txt.lexaret-partial"));
    ASSERT_TRUE(identity.has_value());
    const int holder = ::open(aside.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    if (c.held) ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    if (c.otherFile || c.link) {
      std::filesystem::remove(aside);
      if (c.otherFile) test::WriteBytes(aside, "the user's");
      if (c.link) std::filesystem::create_symlink(dir / "nowhere", aside);
    }
    RemoveLeftover(dir.Name("out/rDistribution.txt.lexaret-partial"), *identity);
    EXPECT_EQ(std::filesystem::symlink_status(aside).type() == std::filesystem::file_type::not_found, c.removed)
        << c.name;
    ::close(holder);
  }
}

}  // namespace
}  // namespace lexaret
