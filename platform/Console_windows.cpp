#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/Utf8.h"
#include "platform/WindowsText.h"

#include <shellapi.h>  // after windows.h, which it needs

namespace lexaret {

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int k = 1; k < count; ++k) {
    const std::wstring_view argument(wide[k]);
    arguments.push_back(EncodeUtf8(std::u16string(argument.begin(), argument.end())));
  }
  ::LocalFree(wide);
  return arguments;
}

void WriteText(int standardStream, std::string_view utf8) {
  const HANDLE handle = ::GetStdHandle(standardStream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode;
  // Only a character device can be a console; a file or pipe the output was
  // sent to gets the bytes as they are.
  if (::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 right whatever its code page.
    const std::u16string text = DecodeUtf8Lenient(utf8);
    DWORD written;
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::FILE* stream = standardStream == 1 ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

std::size_t ReadStandardInput(char* buffer, std::size_t capacity) {
  // Bytes as they come: no CR LF turned into LF, no Ctrl+Z taken as the end.
  _setmode(_fileno(stdin), _O_BINARY);
  const std::size_t got = std::fread(buffer, 1, capacity, stdin);
  if (got < capacity && std::ferror(stdin)) throw TError::CannotReadStandardInput("It could not be read");
  return got;
}

std::string ReadStandardInput() {
  std::string bytes;
  char piece[1 << 16];
  while (const std::size_t got = ReadStandardInput(piece, sizeof piece)) bytes.append(piece, got);
  return bytes;
}

}  // namespace lexaret
