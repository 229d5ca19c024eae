#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "platform/Console.h"
#include "platform/Error.h"

namespace lexaret {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void WriteText(int standardStream, std::string_view utf8) {
  // A reader that has gone away (a closed pipe) is no reason to end the
  // program with a signal: the write fails, and the exit code stays ours.
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
  std::FILE* stream = standardStream == 1 ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

std::size_t ReadStandardInput(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(0, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw TError::CannotReadStandardInput(TrimReason(std::strerror(errno)));
  }
}

std::string ReadStandardInput() {
  std::string bytes;
  char piece[1 << 16];
  while (const std::size_t got = ReadStandardInput(piece, sizeof piece)) bytes.append(piece, got);
  return bytes;
}

}  // namespace lexaret
