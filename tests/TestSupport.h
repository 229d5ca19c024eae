// Helpers shared by the tests: a temporary folder, whole-file reading and
// writing, and KitchenSink, a receiver that renders every token it gets.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Locale.h"
#include "tokenizer/TokenSink.h"

namespace lexaret::test {

// A fresh folder, removed with everything in it at the end of the test.
// World-readable, so a test may look at it with another user's rights.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder, as the core takes names.
  std::u16string Name(std::string_view name) const;
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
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

// Runs a block with the effective user id of "nobody" when the test runs as
// root, so that file permissions hold; false when that is not possible.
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

// Limits the size of every file this process writes while it lives, so that
// a write fails part-way as on a full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(std::uint64_t bytes);
  ~TFileSizeLimit();
 private:
  std::uint64_t previous_;
};

}  // namespace lexaret::test
