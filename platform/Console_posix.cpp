#include <csignal>
#include <cstdio>
#include <mutex>

#include "platform/Console.h"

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

}  // namespace lexaret
