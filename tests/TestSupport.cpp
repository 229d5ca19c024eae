/*
 * Gives tests scratch folders, byte-exact file access, a readable rendering of tokens, a time
 * limit for operations that may block, and the list of vector levels to run at. Names come in as
 * UTF-8 and all pass through Utf8Path on their way to the file system. The token renderer appends
 * to one string, so its output depends on the order of calls.
 */
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <thread>
#include <fstream>
#include <sstream>
#include <random>

#include "platform/Utf8.h"

namespace lexaret::test {

TTempDir::TTempDir() {
  static const unsigned run = std::random_device{}();  // apart from other test programs running now
  static std::atomic<int> counter{0};
  // The random number is drawn once per process and the atomic counter rises per folder, so
  // folders made at the same time, even on several threads, get different names.
  path_ = std::filesystem::temp_directory_path() /
          ("lexaret-test-" + std::to_string(run) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  // As /tmp is: all may write, the sticky bit keeps each one's files his.
  std::filesystem::permissions(path_, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
}

TTempDir::~TTempDir() {
  // With an error code, remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TTempDir::Name(std::string_view name) const { return (path_ / Utf8Path(name)).u16string(); }

std::filesystem::path TTempDir::operator/(std::string_view name) const { return path_ / Utf8Path(name); }

std::filesystem::path Utf8Path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Shown(const std::filesystem::path& path) {
  // Purely textual: a/./b/../c becomes a/c without touching the disk, so the path need not exist.
  std::filesystem::path shown = path.lexically_normal();
  shown.make_preferred();
  return EncodeUtf8(shown.u16string());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void TKitchenSink::operator()(std::u16string_view token, TPosition begins, TPosition ends, std::int32_t fileIndex,
                              TToT kind) {
  if (!rendering.empty()) rendering += ' ';
  for (char16_t unit : token) {
    switch (unit) {
      case u'\r': rendering += "\\r"; break;
      case u'\n': rendering += "\\n"; break;
      case u'\t': rendering += "\\t"; break;
      case u'\0': rendering += "\\0"; break;
      default: AppendUtf8(rendering, std::u16string_view(&unit, 1));
    }
  }
  // A numeral 12 at 0 to 2 in file 1 gives 12(0,2)#1/N.
  rendering += "(" + std::to_string(begins) + "," + std::to_string(ends) + ")";
  if (fileIndex != 0) rendering += "#" + std::to_string(fileIndex);
  if (kind == TToT::zNumeral) rendering += "/N";
  if (kind == TToT::zInterpunction) rendering += "/I";
}

void WithinSeconds(int seconds, const std::function<void()>& operation) {
  std::packaged_task<void()> task(operation);
  // The future must be taken before the task is moved into the thread.
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: an operation still blocks after %d s\n", seconds);
    std::fflush(stderr);
    // The worker is still running and cannot be joined, so the process ends at once, without
    // running destructors.
    std::_Exit(1);
  }
  worker.join();
  done.get();  // passes on what the operation threw
}

std::vector<TSimdLevel> SimdLevels() {
  std::vector<TSimdLevel> levels;
  for (TSimdLevel level : {TSimdLevel::Plain, TSimdLevel::Sse2, TSimdLevel::Avx2}) {
    // Relies on the enumerators rising with capability: detected Sse2 yields Plain and Sse2.
    if (level <= DetectedSimdLevel()) levels.push_back(level);
  }
  return levels;
}

}  // namespace lexaret::test
