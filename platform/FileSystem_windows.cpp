// Windows side of FileSystem.h: the wide-character file API, names as UTF-16
// throughout. A result file is opened sharing only reading: no other run or
// program can write it, empty it or open it to write while it is held (as
// the exclusive lock does on POSIX), and the user can still watch the series
// grow.
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "platform/WindowsText.h"

#include <aclapi.h>

namespace lexaret {

std::string SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "Error " + std::to_string(error);
  std::string reason = EncodeUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
  ::LocalFree(text);
  return reason;
}

namespace {

// Reads up to `capacity` bytes from `offset` on, fewer only at the end;
// false, with `error` set, when a read fails.
bool ReadFully(HANDLE handle, std::uint64_t offset, char* buffer, std::size_t capacity, std::size_t& done,
               DWORD& error) {
  done = 0;
  while (done < capacity) {
    const std::size_t left = capacity - done;
    const DWORD wanted = left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset + done);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD got = 0;
    if (!::ReadFile(handle, buffer + done, wanted, &got, &at)) {
      error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return false;
    }
    if (got == 0) break;
    done += got;
  }
  return true;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_NETPATH || error == ERROR_BAD_PATHNAME;
}

// Opens `name` for nothing but looking at it, links followed.
HANDLE OpenToExamine(std::u16string_view name) {
  return ::CreateFileW(WideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool FileExists(std::u16string_view name) {
  if (name.empty()) return false;
  const HANDLE handle = OpenToExamine(name);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return false;
    if (error == ERROR_SHARING_VIOLATION) return true;  // held by another program: it exists
    // Devices such as NUL may refuse to be opened only to look at them; the
    // attributes still say that the name exists.
    const DWORD attributes = ::GetFileAttributesW(WideName(name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    throw TError::CannotOpen(name, SystemReason(error));
  }
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!known) throw TError::CannotOpen(name, SystemReason(error));
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<TFileStamp> StampOfFile(std::u16string_view name) {
  if (!FileExists(name)) return std::nullopt;
  return TInputFile(name, TInputKind::RegularFile).StampAtOpening();
}

std::optional<TFileIdentity> IdentifyFile(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  const HANDLE handle = OpenToExamine(name);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::uint64_t> FileSizeOf(std::u16string_view name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (name.empty() || !::GetFileAttributesExW(WideName(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::u16string FullPath(std::u16string_view name) {
  // GetFullPathNameW also works out "." and ".." lexically.
  const std::wstring wide = WideName(name);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::u16string(name);
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return std::u16string(name);
  full.resize(length);
  return std::u16string(full.begin(), full.end());
}

bool IsTerminal(int standardStream) {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(standardStream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE), &mode) != 0;
}

TInputFile::TInputFile(std::u16string_view name, TInputKind kind) : name_(name) {
  if (kind == TInputKind::RegularFileIfThere) {
    // Here a folder cannot be opened as a file: asked first.
    if (!FileExists(name)) {
      found_ = false;
      handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
      return;
    }
    kind = TInputKind::RegularFile;
  }
  // Others may read the file meanwhile, but not change it.
  const HANDLE handle = ::CreateFileW(WideName(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw TError::CannotOpen(name_, SystemReason(::GetLastError()));
  if (kind == TInputKind::RegularFile && ::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    throw TError::CannotOpen(name_, kReasonNotRegularFile);
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  LARGE_INTEGER size;
  if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &size)) {
    sizeHint_ = static_cast<std::uint64_t>(size.QuadPart);
  }
  if (kind == TInputKind::RegularFile) {
    try {
      opened_ = Stamp();
    } catch (...) {
      ::CloseHandle(handle);  // no destructor runs for a constructor that throws
      throw;
    }
  }
}

TInputFile::~TInputFile() {
  if (found_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::size_t TInputFile::Read(char* buffer, std::size_t capacity) {
  const DWORD wanted = capacity > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, wanted, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // a list from a pipe has ended
    throw TError::CannotRead(name_, SystemReason(error));
  }
  return got;
}

std::size_t TInputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  std::size_t done;
  DWORD error;
  if (!ReadFully(reinterpret_cast<HANDLE>(handle_), offset, buffer, capacity, done, error)) {
    throw TError::CannotRead(name_, SystemReason(error));
  }
  return done;
}

void TInputFile::Rewind() {
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), start, nullptr, FILE_BEGIN)) {
    throw TError::CannotRead(name_, SystemReason(::GetLastError()));
  }
}

TFileStamp TInputFile::Stamp() const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &info)) {
    throw TError::CannotRead(name_, SystemReason(::GetLastError()));
  }
  return TFileStamp{{info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
                    (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                    static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                              info.ftLastWriteTime.dwLowDateTime)};
}

TOutputFile::TOutputFile(std::u16string_view name) : TOutputFile(name, name) {}

TOutputFile::TOutputFile(std::u16string_view name, std::u16string_view shownName, TCreation creation)
    : name_(name), shownName_(shownName) {
  // Shared for reading only: while this handle is open, every other open of
  // the file for writing, by another run or another program, fails before
  // it can empty it. CREATE_NEW refuses whatever is at the name, a link or
  // junction included, without following it.
  // A file replaced is opened as it is, a link or junction itself rather
  // than its target, and emptied only once it is known to be a plain file.
  const bool fresh = creation == TCreation::kNew;
  const std::wstring wide = WideName(name);
  if (!fresh) {
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) throw TError::CannotCreate(shownName_, kReasonLinkInTheWay);
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw TError::CannotCreate(shownName_, kReasonFolderInTheWay);
    }
  }
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      fresh ? CREATE_NEW : OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const bool inTheWay = fresh && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    throw TError::CannotCreate(inTheWay ? name_ : shownName_, SystemReason(error));
  }
  auto fail = [&](const std::string& reason) {
    ::CloseHandle(handle);
    throw TError::CannotCreate(shownName_, reason);
  };
  if (::GetFileType(handle) != FILE_TYPE_DISK) fail(kReasonNotRegularFile);  // a device such as NUL or CON, or a pipe
  if (!fresh) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) fail(SystemReason(::GetLastError()));
    // Put there since the look above.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) fail(kReasonLinkInTheWay);
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow != 0) {
      if (!::SetEndOfFile(handle)) fail(SystemReason(::GetLastError()));
    }
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

TOutputFile::~TOutputFile() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void TOutputFile::Write(const char* data, std::size_t size) {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  while (size > 0) {
    const DWORD wanted = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handle, data, wanted, &done, nullptr) || done == 0) {
      const DWORD error = done == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
      // Cut back to the last complete line; the write error is what counts.
      if (written_ > lineEnd_) {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(lineEnd_);
        if (::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN)) ::SetEndOfFile(handle);
        written_ = lineEnd_;
      }
      throw TError::CannotWrite(shownName_, SystemReason(error));
    }
    for (DWORD k = done; k > 0; --k) {
      if (data[k - 1] == '\n') {
        lineEnd_ = written_ + k;
        break;
      }
    }
    written_ += done;
    data += done;
    size -= done;
  }
}

void TOutputFile::Recreate() {
  // The file is held against other writers, this object included, so no
  // second handle can write it; emptying this one gives the new, empty file
  // of the same name. A
  // folder that holds an open file cannot be removed here, so this cannot
  // fail the way a new creation could.
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER start;
  start.QuadPart = 0;
  if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
    throw TError::CannotCreate(shownName_, SystemReason(::GetLastError()));
  }
  lineEnd_ = 0;
  written_ = 0;
}

void TOutputFile::Close() {
  if (handle_ == -1) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(handle_, -1));
  if (!::CloseHandle(handle)) throw TError::CannotWrite(shownName_, SystemReason(::GetLastError()));
}

void TOutputFile::StartWriteback(std::uint64_t, std::uint64_t) {}  // the system's lazy writer does this

void TOutputFile::Sync() {
  if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(handle_))) {
    throw TError::CannotWrite(shownName_, SystemReason(::GetLastError()));
  }
}

TFileIdentity TOutputFile::Identity() const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &info)) {
    throw TError::CannotCreate(shownName_, SystemReason(::GetLastError()));
  }
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

void MoveIntoPlace(std::u16string_view from, std::u16string_view to) {
  if (!::MoveFileExW(WideName(from).c_str(), WideName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw TError::CannotCreate(to, SystemReason(::GetLastError()));
  }
}

namespace {

// Whether the owner of the open file is this process's user, or the owner
// its new files get (an elevated administrator's files belong to the
// Administrators group).
bool OwnedByThisUser(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  bool mine = false;
  HANDLE token = nullptr;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
    for (const TOKEN_INFORMATION_CLASS which : {TokenUser, TokenOwner}) {
      DWORD size = 0;
      ::GetTokenInformation(token, which, nullptr, 0, &size);
      std::vector<unsigned char> room(size);
      if (size == 0 || !::GetTokenInformation(token, which, room.data(), size, &size)) continue;
      const PSID sid = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(room.data())->User.Sid
                                          : reinterpret_cast<TOKEN_OWNER*>(room.data())->Owner;
      mine = mine || ::EqualSid(sid, owner);
    }
    ::CloseHandle(token);
  }
  ::LocalFree(descriptor);
  return mine;
}

}  // namespace

TEntry ExamineEntry(std::u16string_view name) {
  TEntry entry;
  if (name.empty()) return entry;
  // The name itself: a link or junction is opened as what it is, with the
  // right to read its owner.
  const HANDLE handle =
      ::CreateFileW(WideName(name).c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return entry;
    if (error == ERROR_SHARING_VIOLATION) {
      // Held open without sharing: another run's file aside, most likely,
      // which that run's series file then reports as in use. Its identity
      // stays unknown, so nothing removes it.
      entry.kind = TEntryKind::kRegularFile;
      entry.ownedByUser = true;
      return entry;
    }
    throw TError::CannotOpen(name, SystemReason(error));
  }
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = ::GetFileInformationByHandle(handle, &info);
  const DWORD error = ::GetLastError();
  const DWORD type = ::GetFileType(handle);
  entry.ownedByUser = OwnedByThisUser(handle);
  ::CloseHandle(handle);
  if (!known) throw TError::CannotOpen(name, SystemReason(error));
  entry.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? TEntryKind::kOther
               : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0  ? TEntryKind::kFolder
               : type == FILE_TYPE_DISK                                    ? TEntryKind::kRegularFile
                                                                           : TEntryKind::kOther;
  entry.identity = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  entry.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return entry;
}

void RemoveFileIfItIs(std::u16string_view name, const TFileIdentity& identity) {
  // Opened, compared and marked for deletion through one handle: no other
  // file can take the name in between.
  const HANDLE handle =
      ::CreateFileW(WideName(name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
      TFileIdentity{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow} == identity) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  }
  ::CloseHandle(handle);
}

void RemoveLeftover(std::u16string_view name, const TFileIdentity& identity) {
  // Opened without sharing, the file is held by no one else, and through
  // the one handle it is looked at, its owner read, and deleted.
  const HANDLE handle = ::CreateFileW(WideName(name).c_str(), DELETE | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
      TFileIdentity{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow} == identity &&
      OwnedByThisUser(handle)) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  }
  ::CloseHandle(handle);
}

std::optional<TFolderListing> ListFolder(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesW(WideName(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
  std::u16string prefix(name);
  if (prefix.back() != u'\\' && prefix.back() != u'/') prefix += u'\\';
  // "*.txt" would also match "a.txt1" through the short names: the end is
  // looked at below.
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(WideName(prefix + u"*").c_str(), &found);
  TFolderListing listing;
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return listing;
    throw TError::CannotOpen(name, SystemReason(error));
  }
  do {
    const std::u16string leaf(reinterpret_cast<const char16_t*>(found.cFileName));
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      if (leaf != u"." && leaf != u"..") listing.folders.push_back(prefix + leaf);
      continue;
    }
    if (leaf.size() < 4) continue;
    std::u16string end = leaf.substr(leaf.size() - 4);
    for (char16_t& c : end) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    if (end == u".txt") listing.texts.push_back(prefix + leaf);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(listing.texts.begin(), listing.texts.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

std::optional<std::uint64_t> FreeBytes(std::u16string_view folder) {
  ULARGE_INTEGER available;
  if (!::GetDiskFreeSpaceExW(WideName(folder).c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

bool NamesNoFile(std::u16string_view name) {
  return name.empty() || name.back() == u'/' || name.back() == u'\\' || (name.size() == 2 && name[1] == u':');
}

std::u16string FolderOf(std::u16string_view name) {
  const std::size_t slash = name.find_last_of(u"\\/");
  if (slash == std::u16string_view::npos) {
    // "C:name" lies in the current folder of drive C.
    if (name.size() >= 2 && name[1] == u':') return std::u16string(name.substr(0, 2)) + u".";
    return u".";
  }
  if (slash == 0 || (slash == 2 && name[1] == u':')) return std::u16string(name.substr(0, slash + 1));
  return std::u16string(name.substr(0, slash));
}

namespace {

// A new file in `folder` that only this handle reaches (no sharing) and
// that the system deletes when the handle closes, however the process ends.
HANDLE CreateNameless(const std::u16string& folder) {
  static std::atomic<unsigned> made{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t leaf[64];
    std::swprintf(leaf, 64, L"\\.lexaret-scratch-%lu-%llu-%u", ::GetCurrentProcessId(),
                  static_cast<unsigned long long>(::GetTickCount64()), made.fetch_add(1));
    const std::wstring name = WideName(folder) + leaf;
    const HANDLE handle = ::CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr);
    if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

TScratchFile::TScratchFile(std::u16string_view folder) : folder_(folder) {
  HANDLE handle = CreateNameless(folder_);
  const DWORD error = ::GetLastError();
  if (handle == INVALID_HANDLE_VALUE) {
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
    if (length > 0 && length <= MAX_PATH) {
      std::u16string path(reinterpret_cast<const char16_t*>(temporary), length);
      while (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
      handle = CreateNameless(path);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) throw TError::CannotKeepNumbers(folder_, SystemReason(error));
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

TScratchFile::~TScratchFile() { ::CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

void TScratchFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD wanted = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(size_);
    at.OffsetHigh = static_cast<DWORD>(size_ >> 32);
    DWORD done = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(handle_), data, wanted, &done, &at) || done == 0) {
      const DWORD error = done == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
      throw TError::CannotKeepNumbers(folder_, SystemReason(error));
    }
    data += done;
    size -= done;
    size_ += done;
  }
}

std::size_t TScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  std::size_t done;
  DWORD error;
  if (!ReadFully(reinterpret_cast<HANDLE>(handle_), offset, buffer, capacity, done, error)) {
    throw TError::CannotKeepNumbers(folder_, SystemReason(error));
  }
  return done;
}


}  // namespace lexaret
