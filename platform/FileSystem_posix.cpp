// POSIX side of FileSystem.h. Names travel to the system as UTF-8.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

std::string NativeName(std::u16string_view name) { return EncodeUtf8(name); }

std::string Reason(int errorNumber) { return std::strerror(errorNumber); }

}  // namespace

bool FileExists(std::u16string_view name) {
  struct stat info;
  if (::stat(NativeName(name).c_str(), &info) != 0) return false;
  return !S_ISDIR(info.st_mode);
}

std::u16string FullPath(std::u16string_view name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(NativeName(name), error);
  if (error) return std::u16string(name);
  return DecodeUtf8Lenient(path.string());
}

bool IsTerminal(int standardStream) { return ::isatty(standardStream) == 1; }

TInputFile::TInputFile(std::u16string_view name) : name_(name) {
  int fd;
  do {
    fd = ::open(NativeName(name).c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw TError::CannotOpen(name_, Reason(errno));
  handle_ = fd;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) sizeHint_ = static_cast<std::uint64_t>(info.st_size);
}

TInputFile::~TInputFile() { ::close(static_cast<int>(handle_)); }

std::size_t TInputFile::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw TError::CannotOpen(name_, Reason(errno));
  }
}

TOutputFile::TOutputFile(std::u16string_view name) : name_(name) {
  int fd;
  do {
    fd = ::open(NativeName(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw TError::CannotCreate(name_, Reason(errno));
  handle_ = fd;
}

TOutputFile::~TOutputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void TOutputFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = ::write(static_cast<int>(handle_), data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw TError::CannotWrite(name_, Reason(errno));
    }
    if (done == 0) throw TError::CannotWrite(name_, Reason(ENOSPC));
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void TOutputFile::Close() {
  if (handle_ < 0) return;
  int fd = static_cast<int>(handle_);
  handle_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw TError::CannotWrite(name_, Reason(errno));
}

}  // namespace lexaret
