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
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Utf8.h"

namespace lexaret::test {

TTempDir::TTempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("lexaret-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TTempDir::Name(std::string_view name) const {
  return DecodeUtf8((path_ / name).string());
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
  rendering += "(" + std::to_string(begins) + "," + std::to_string(ends) + ")";
  if (fileIndex != 0) rendering += "#" + std::to_string(fileIndex);
  if (kind == TToT::zNumeral) rendering += "/N";
  if (kind == TToT::zInterpunction) rendering += "/I";
}

TWithoutRootRights::TWithoutRootRights() {
  if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
}

TWithoutRootRights::~TWithoutRootRights() {
  if (dropped_) (void)::seteuid(0);
}

void WithinSeconds(int seconds, const std::function<void()>& operation) {
  std::packaged_task<void()> task(operation);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: an operation still blocks after %d s\n", seconds);
    std::fflush(stderr);
    std::_Exit(1);
  }
  worker.join();
  done.get();  // passes on what the operation threw
}

TFileSizeLimit::TFileSizeLimit(std::uint64_t bytes) {
  struct rlimit limit;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
  struct rlimit limit;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace lexaret::test
