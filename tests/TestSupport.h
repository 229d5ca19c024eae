// Helpers shared by the tests: a temporary folder, whole-file reading and
// writing, and KitchenSink, a receiver that renders every token it gets.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "platform/SimdLevel.h"
#include "tokenizer/TokenSink.h"

namespace lexaret::test {

// A fresh folder, removed with everything in it at the end of the test.
// Open to all, with the sticky bit as /tmp has, so a test may look at it
// with another user's rights.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` (UTF-8) inside the folder, as the core takes names.
  std::u16string Name(std::string_view name) const;
  std::filesystem::path operator/(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The path of a UTF-8 name, whatever the system's narrow encoding.
std::filesystem::path Utf8Path(std::string_view name);

// A full path as the system shows it in messages (UTF-8): "." and ".."
// worked out, the system's own separators.
std::string Shown(const std::filesystem::path& path);

// Reasons the system gives for a failure, in its own words, as messages
// carry them (trailing full stop removed).
enum class TReason {
  kMissingFile,    // the file itself does not exist
  kMissingFolder,  // a folder on its path does not exist
  kIsAFolder,      // a result name that is a folder
  kUnreadable,     // as a file made unreadable by TMadeUnreadable
  kHeld,           // a result file another run holds
};
std::string Reason(TReason reason);

// Makes a file unreadable for this process while it lives, as the system
// does it: on POSIX no permissions and the rights of "nobody" when the test
// runs as root; on Windows another handle that shares the file with nobody.
class TMadeUnreadable {
 public:
  explicit TMadeUnreadable(const std::filesystem::path& path);
  ~TMadeUnreadable();
  TMadeUnreadable(const TMadeUnreadable&) = delete;
  TMadeUnreadable& operator=(const TMadeUnreadable&) = delete;

 private:
  std::intptr_t held_ = -1;
  bool dropped_ = false;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// Renders each token as  text(begins,ends)  followed by "#index" when the
// file index is not 0 and by "/N" or "/I" for numerals and interpunction;
// tokens are separated by one blank. CR, LF, TAB and NUL show as \r \n \t \0.
struct TKitchenSink {
  std::string rendering;
  void operator()(std::u16string_view token, TPosition begins, TPosition ends, std::int32_t fileIndex, TToT kind);
  TMainFN Fn() { return TMainFN::Of(*this); }
};

// Applies a locale for the test's duration and the default one after it.
class TLocaleGuard {
 public:
  explicit TLocaleGuard(const TLocaleSettings& settings) { SetProcessLocale(settings); }
  ~TLocaleGuard() { SetProcessLocale(TLocaleSettings{}); }
};

// The vector levels this processor can run, plain first: a test that runs
// at each shows that every path gives the same results.
std::vector<TSimdLevel> SimdLevels();

// Runs the text loops at `level` while it lives, at the detected level after.
class TAtSimdLevel {
 public:
  explicit TAtSimdLevel(TSimdLevel level) { LimitSimdLevel(level); }
  ~TAtSimdLevel() { LimitSimdLevel(DetectedSimdLevel()); }
  TAtSimdLevel(const TAtSimdLevel&) = delete;
  TAtSimdLevel& operator=(const TAtSimdLevel&) = delete;
};

// POSIX only: runs a block with the effective user id of "nobody" when the
// test runs as root, so that file permissions hold.
class TWithoutRootRights {
 public:
  TWithoutRootRights();
  ~TWithoutRootRights();
 private:
  bool dropped_ = false;
};

// Runs `operation` and ends the whole test program with a failure if it has
// not returned within `seconds`: for operations that a fault would make
// block for ever, so that a regression fails instead of hanging the suite.
void WithinSeconds(int seconds, const std::function<void()>& operation);

// POSIX only: limits the size of every file this process writes while it
// lives, so that a write fails part-way as on a full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(std::uint64_t bytes);
  ~TFileSizeLimit();
 private:
  std::uint64_t previous_;
};

}  // namespace lexaret::test
