// The file system as Lexaret uses it. Names are UTF-16 as the user wrote
// them; a relative name resolves against the process's current directory at
// the moment of the call. One implementation per operating system
// (FileSystem_posix.cpp, FileSystem_windows.cpp); the build picks one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaret {

// True when `name` names an existing file that is not a directory. A
// symbolic link counts by its target. Only a name that is really not there
// (no such entry, or a part of its path that is no folder) and a directory
// count as missing: when the name cannot be examined for any other reason
// (a folder on the way that may not be searched, a loop of links, a name
// too long), this throws TError::CannotOpen, so that a hidden problem never
// reads as "missing".
bool FileExists(std::u16string_view name);

// Which file a name leads to, links followed: two names with equal
// identities are one file.
struct TFileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const TFileIdentity&) const = default;
};
// The identity of the file `name`, or nothing when it cannot be examined.
std::optional<TFileIdentity> IdentifyFile(std::u16string_view name);

// What tells one version of a file from another: a file that is replaced,
// cut or written to gets another stamp.
struct TFileStamp {
  TFileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // the last change, in the system's own units
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file `name` leads to now, as TInputFile would read it:
// nothing when FileExists would say false, and throws as it does; throws
// TError::CannotOpen with kReasonNotRegularFile when it is not a regular
// file, as opening it would.
std::optional<TFileStamp> StampOfFile(std::u16string_view name);

// Puts the file `from` in the place of `to` in one step: `to` is either
// the old file or the new one, never a part of either (rename on POSIX;
// MoveFileExW, replacing and written through, on Windows). A link at `to`
// is replaced, not followed. Throws TError::CannotCreate naming `to`.
void MoveIntoPlace(std::u16string_view from, std::u16string_view to);
// What lies at a name itself, a link not followed.
enum class TEntryKind { kMissing, kRegularFile, kFolder, kOther };  // kOther: a link, a device, a FIFO
struct TEntry {
  TEntryKind kind = TEntryKind::kMissing;
  TFileIdentity identity;
  std::uint64_t size = 0;
  bool ownedByUser = false;  // made by the user this process runs for
};
// Throws TError::CannotOpen when the name cannot be examined.
TEntry ExamineEntry(std::u16string_view name);
// Removes the file `name` only while it is still the file `identity` and
// no link; failures are ignored.
void RemoveFileIfItIs(std::u16string_view name, const TFileIdentity& identity);
// Removes what a killed run left at `name`, as RemoveFileIfItIs does, and
// only while it is this user's and held by no run (its lock is taken
// first; on Windows, held open it cannot be removed), and only in a folder
// that no one else may write to or that has the sticky bit (POSIX, where a
// name is removed, not a file).
void RemoveLeftover(std::u16string_view name, const TFileIdentity& identity);
// When `name` is a folder (links followed): the names of the regular files
// in it (not in folders within) that end in ".txt" in any case, and of the
// folders in it ("." and ".." aside), each as `name` + separator + its own
// name, in order of their names' code units. Nothing when `name` is no
// folder; TError::CannotOpen when it is one that cannot be read.
struct TFolderListing {
  std::vector<std::u16string> texts;
  std::vector<std::u16string> folders;
};
std::optional<TFolderListing> ListFolder(std::u16string_view name);
// The folder a file name lies in, as written ("." for a bare name).
std::u16string FolderOf(std::u16string_view name);
// True when `name` has no last part to name a file by: empty, or ending in
// a folder separator ("out/"; on Windows also "out\\" and "C:").
bool NamesNoFile(std::u16string_view name);

// The bytes this process may still write in the folder `name`'s file
// system, or nothing when it cannot be told: for estimates only.
std::optional<std::uint64_t> FreeBytes(std::u16string_view folder);

// The size of the file `name` now, links followed, or nothing when it
// cannot be examined: for estimates only.
std::optional<std::uint64_t> FileSizeOf(std::u16string_view name);

// The absolute form of `name`, for messages, with "." and ".." worked out
// lexically (no link resolved).
std::u16string FullPath(std::u16string_view name);

// True when the given standard stream (1 output, 2 error) is a terminal.
bool IsTerminal(int standardStream);

// What an input may be. The texts of a run are read twice, so they must be
// regular files; a list of names is read once and may come from a pipe.
// RegularFileIfThere: a regular file, or nothing (Found() false) where
// FileExists would say false, without asking it first: one call of the
// system fewer for each of a run's files.
enum class TInputKind { RegularFile, AnyFile, RegularFileIfThere };

// A file opened for reading. Opening never blocks (a FIFO without a writer
// is refused, not waited for). Throws TError::CannotOpen when it cannot be
// opened or read, or, for TInputKind::RegularFile, when it is not a regular
// file; the destructor closes it.
class TInputFile {
 public:
  explicit TInputFile(std::u16string_view name, TInputKind kind = TInputKind::RegularFile);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // False only for TInputKind::RegularFileIfThere when nothing was there.
  bool Found() const { return found_; }
  // The size at opening, a hint only: the file may change while it is read.
  std::uint64_t SizeHint() const { return sizeHint_; }
  // The open file's stamp now. Throws TError::CannotOpen.
  TFileStamp Stamp() const;
  // Its stamp as it was opened (a regular file only).
  const TFileStamp& StampAtOpening() const { return opened_; }
  // Reads up to `capacity` bytes; 0 at the end of the file.
  std::size_t Read(char* buffer, std::size_t capacity);
  // Back to the first byte, for a second reading of the same file (a
  // regular file only).
  void Rewind();
  // Reads up to `capacity` bytes from `offset` on, fewer only at the end of
  // the file (a regular file only).
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity);

 private:
  std::u16string name_;
  std::intptr_t handle_;
  bool found_ = true;
  std::uint64_t sizeHint_ = 0;
  TFileStamp opened_;
};

// A result file, created anew for writing (an existing one is replaced) and
// held exclusively until it is closed: a second Lexaret run that wants the
// same file fails at once instead of writing into it, and the file is
// emptied only once it is held. A name that exists as anything but a
// regular file is refused without blocking. Throws TError::CannotCreate when
// the file cannot be created or held, TError::CannotWrite when a write
// fails. Every Write hands its bytes to the operating system at once; when
// one fails, the file is cut back to the end of its last complete line, so
// that no partial line is left to be read as a number.
//
// TCreation::kNew creates the file only where nothing is: whatever is at
// the name (a file, a folder, a link, even a dangling one) is left alone
// and refused, with the error naming `name` itself.
enum class TCreation { kReplace, kNew };
class TOutputFile {
 public:
  explicit TOutputFile(std::u16string_view name);
  // The same, with errors naming `shownName` instead (a file written aside
  // under a name of its own reports as the file it will become).
  TOutputFile(std::u16string_view name, std::u16string_view shownName, TCreation creation = TCreation::kReplace);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(const char* data, std::size_t size);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Closes the file, reporting a failure the system only tells at closing.
  void Close();
  // Hands everything written to the disk itself (fsync, FlushFileBuffers).
  void Sync();
  // Asks the system to start writing these bytes to the disk now, without
  // waiting for it; a hint, never a failure.
  void StartWriteback(std::uint64_t from, std::uint64_t bytes);
  // Bytes written so far.
  std::uint64_t Written() const { return written_; }
  // The identity of the open file. Throws TError::CannotCreate.
  TFileIdentity Identity() const;
  // Replaces the file by a new, empty one of the same name. When the new
  // one cannot be created this throws TError::CannotCreate and the old file
  // stays open and held, as it was.
  void Recreate();
  const std::u16string& Name() const { return name_; }

 private:
  std::u16string name_;
  std::u16string shownName_;  // in messages
  std::intptr_t handle_;
  std::uint64_t lineEnd_ = 0;  // bytes up to and with the last LF written
  std::uint64_t written_ = 0;  // bytes written in all
};

// A scratch file without a name: no other program can open it, change it
// or find it, and it goes when it is closed or the process ends, however it
// ends. Written once from the start, then read back.
class TScratchFile {
 public:
  // Created in `folder`, or in the system's folder for temporary files when
  // `folder` cannot hold one. Throws TError::CannotKeepNumbers.
  explicit TScratchFile(std::u16string_view folder);
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  // Appends; throws TError::CannotKeepNumbers (a full disk).
  void Write(const char* data, std::size_t size);
  // Reads up to `capacity` bytes from `offset` on, fewer only at the end.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity);
  std::uint64_t Size() const { return size_; }

 private:
  std::u16string folder_;  // in messages
  std::intptr_t handle_;
  std::uint64_t size_ = 0;
};

}  // namespace lexaret
