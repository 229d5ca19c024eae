// The file system as Lexaret uses it. Names are UTF-16 as the user wrote
// them; a relative name resolves against the process's current directory at
// the moment of the call. One implementation per operating system
// (FileSystem_posix.cpp, FileSystem_windows.cpp); the build picks one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexaret {

// True when `name` names an existing file that is not a directory. A
// symbolic link counts by its target.
bool FileExists(std::u16string_view name);

// The absolute form of `name`, for messages.
std::u16string FullPath(std::u16string_view name);

// True when the given standard stream (1 output, 2 error) is a terminal.
bool IsTerminal(int standardStream);

// A file opened for reading. Throws TError::CannotOpen when it cannot be
// opened or read; the destructor closes it.
class TInputFile {
 public:
  explicit TInputFile(std::u16string_view name);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // The size at opening, a hint only: the file may change while it is read.
  std::uint64_t SizeHint() const { return sizeHint_; }
  // Reads up to `capacity` bytes; 0 at the end of the file.
  std::size_t Read(char* buffer, std::size_t capacity);

 private:
  std::u16string name_;
  std::intptr_t handle_;
  std::uint64_t sizeHint_ = 0;
};

// A file created anew for writing (an existing one is replaced). Throws
// TError::CannotCreate when it cannot be created, TError::CannotWrite when a
// write fails. Every Write hands its bytes to the operating system at once.
class TOutputFile {
 public:
  explicit TOutputFile(std::u16string_view name);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(const char* data, std::size_t size);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Closes the file, reporting a failure the system only tells at closing.
  void Close();
  const std::u16string& Name() const { return name_; }

 private:
  std::u16string name_;
  std::intptr_t handle_;
};

}  // namespace lexaret
