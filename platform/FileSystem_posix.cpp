// POSIX side of FileSystem.h. Names travel to the system as UTF-8.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <utility>
#include <algorithm>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

std::string NativeName(std::u16string_view name) { return EncodeUtf8(name); }

std::string Reason(int errorNumber) { return std::strerror(errorNumber); }

TFileStamp StampOf(const struct stat& info) {
  return TFileStamp{{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
                    static_cast<std::uint64_t>(info.st_size),
                    static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

int OpenRetrying(const std::string& name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Reads up to `capacity` bytes from `offset` on, fewer only at the end;
// -1, errno set, when a read fails.
ssize_t ReadFully(int fd, std::uint64_t offset, char* buffer, std::size_t capacity) {
  std::size_t done = 0;
  while (done < capacity) {
    const ssize_t got = ::pread(fd, buffer + done, capacity - done, static_cast<off_t>(offset + done));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// A write past the file size limit must be a write error, not the signal
// that ends the process by default.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace

bool FileExists(std::u16string_view name) {
  struct stat info;
  if (::stat(NativeName(name).c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw TError::CannotOpen(name, Reason(errno));
  }
  return !S_ISDIR(info.st_mode);
}

std::optional<TFileStamp> StampOfFile(std::u16string_view name) {
  struct stat info;
  if (::stat(NativeName(name).c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw TError::CannotOpen(name, Reason(errno));
  }
  if (S_ISDIR(info.st_mode)) return std::nullopt;
  if (!S_ISREG(info.st_mode)) throw TError::CannotOpen(name, kReasonNotRegularFile);
  return StampOf(info);
}

std::optional<TFileIdentity> IdentifyFile(std::u16string_view name) {
  struct stat info;
  if (::stat(NativeName(name).c_str(), &info) != 0) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<std::uint64_t> FileSizeOf(std::u16string_view name) {
  struct stat info;
  if (::stat(NativeName(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::u16string FullPath(std::u16string_view name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(NativeName(name), error);
  if (error) return std::u16string(name);
  // "." and ".." go, lexically: no link is followed, so the path shown is
  // the one the user's name leads along.
  return DecodeUtf8Lenient(path.lexically_normal().string());
}

bool IsTerminal(int standardStream) { return ::isatty(standardStream) == 1; }

TInputFile::TInputFile(std::u16string_view name, TInputKind kind) : name_(name) {
  // O_NONBLOCK: opening a FIFO that nobody writes would wait for ever.
  int fd = OpenRetrying(NativeName(name), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const bool ifThere = kind == TInputKind::RegularFileIfThere;
  if (fd < 0 && ifThere && (errno == ENOENT || errno == ENOTDIR)) {
    found_ = false;
    handle_ = -1;
    return;
  }
  // ENXIO: a socket, or a device without a driver, which no read can use.
  if (fd < 0) throw TError::CannotOpen(name_, errno == ENXIO ? std::string(kReasonNotRegularFile) : Reason(errno));
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    throw TError::CannotOpen(name_, Reason(error));
  }
  if (ifThere && S_ISDIR(info.st_mode)) {  // a folder is no file of that name
    ::close(fd);
    found_ = false;
    handle_ = -1;
    return;
  }
  if (kind != TInputKind::AnyFile && !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw TError::CannotOpen(name_, kReasonNotRegularFile);
  }
  // Reads of a regular file never wait, so its O_NONBLOCK may stay; a pipe
  // is read as it comes, waiting for its writer, not refused with EAGAIN.
  if (!S_ISREG(info.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle_ = fd;
  if (S_ISREG(info.st_mode)) {
    sizeHint_ = static_cast<std::uint64_t>(info.st_size);
    opened_ = StampOf(info);
  }
}

TInputFile::~TInputFile() {
  if (found_) ::close(static_cast<int>(handle_));
}

std::size_t TInputFile::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw TError::CannotRead(name_, Reason(errno));
  }
}

TFileStamp TInputFile::Stamp() const {
  struct stat info;
  if (::fstat(static_cast<int>(handle_), &info) != 0) throw TError::CannotRead(name_, Reason(errno));
  return StampOf(info);
}

std::size_t TInputFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  const ssize_t got = ReadFully(static_cast<int>(handle_), offset, buffer, capacity);
  if (got < 0) throw TError::CannotRead(name_, Reason(errno));
  return static_cast<std::size_t>(got);
}

void TInputFile::Rewind() {
  if (::lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0) throw TError::CannotRead(name_, Reason(errno));
}

TOutputFile::TOutputFile(std::u16string_view name) : TOutputFile(name, name) {}

TOutputFile::TOutputFile(std::u16string_view name, std::u16string_view shownName, TCreation creation)
    : name_(name), shownName_(shownName) {
  IgnoreFileSizeSignal();
  const std::string native = NativeName(name);
  if (creation == TCreation::kNew) {
    // O_EXCL refuses whatever is there, a dangling link included; O_NOFOLLOW
    // says so for a link also where O_EXCL alone would not be checked.
    const int fd = OpenRetrying(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      throw TError::CannotCreate(error == EEXIST || error == ELOOP ? name_ : shownName_, Reason(error));
    }
    // Held as a replaced file is: another run that wants it fails at once.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
    }
    handle_ = fd;
    return;
  }
  // Looked at before opening, link not followed, so that a FIFO or a
  // device is never opened and a link's target never emptied.
  struct stat info;
  if (::lstat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw TError::CannotCreate(shownName_, S_ISLNK(info.st_mode)   ? kReasonLinkInTheWay
                                           : S_ISDIR(info.st_mode) ? kReasonFolderInTheWay
                                                                   : kReasonNotRegularFile);
  }
  // No O_TRUNC: the file is emptied only once this run holds it. O_NOFOLLOW
  // refuses a link put there since the look above.
  int fd = OpenRetrying(native, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // ENXIO: a FIFO without a reader, put there since the look above.
    const int error = errno;
    throw TError::CannotCreate(shownName_, error == ENXIO    ? std::string(kReasonNotRegularFile)
                                           : error == ELOOP  ? std::string(kReasonLinkInTheWay)
                                           : error == EISDIR ? std::string(kReasonFolderInTheWay)
                                                             : Reason(error));
  }
  auto fail = [&](const std::string& reason) {
    ::close(fd);
    throw TError::CannotCreate(shownName_, reason);
  };
  if (::fstat(fd, &info) != 0) fail(Reason(errno));
  if (!S_ISREG(info.st_mode)) fail(kReasonNotRegularFile);
  // flock locks belong to the open file, so they hold between two runs in
  // one process as well as between processes, and end with the descriptor.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    fail(errno == EWOULDBLOCK ? std::string(kReasonInUse) : Reason(errno));
  }
  // A new file is empty already. (On ext4, emptying a file also makes its
  // close write out everything written since, which a close at a stop
  // would wait for: see StartWriteback.)
  if (info.st_size != 0) {
    while (::ftruncate(fd, 0) != 0) {
      if (errno != EINTR) fail(Reason(errno));
    }
  }
  // Writes to a regular file never wait, so its O_NONBLOCK may stay.
  handle_ = fd;
}

TOutputFile::~TOutputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void TOutputFile::Write(const char* data, std::size_t size) {
  const int fd = static_cast<int>(handle_);
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done <= 0) {
      if (done < 0 && errno == EINTR) continue;
      const int error = done < 0 ? errno : ENOSPC;
      // Cut back to the last complete line; if even that fails, the write
      // error is still what the user needs to hear.
      if (written_ > lineEnd_) {
        while (::ftruncate(fd, static_cast<off_t>(lineEnd_)) != 0 && errno == EINTR) {
        }
        ::lseek(fd, static_cast<off_t>(lineEnd_), SEEK_SET);
        written_ = lineEnd_;
      }
      throw TError::CannotWrite(shownName_, Reason(error));
    }
    const void* lastLineFeed = ::memrchr(data, '\n', static_cast<std::size_t>(done));
    if (lastLineFeed != nullptr) {
      lineEnd_ = written_ + static_cast<std::uint64_t>(static_cast<const char*>(lastLineFeed) - data) + 1;
    }
    written_ += static_cast<std::uint64_t>(done);
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void TOutputFile::Recreate() {
  const int fd = static_cast<int>(handle_);
  // This file's own hold would refuse the new one: let it go meanwhile.
  ::flock(fd, LOCK_UN);
  try {
    TOutputFile fresh(name_, shownName_);
    std::swap(handle_, fresh.handle_);  // fresh now closes the old file
  } catch (...) {
    ::flock(fd, LOCK_EX | LOCK_NB);
    throw;
  }
  lineEnd_ = 0;
  written_ = 0;
}

void TOutputFile::Close() {
  if (handle_ < 0) return;
  int fd = static_cast<int>(handle_);
  handle_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw TError::CannotWrite(shownName_, Reason(errno));
}

void TOutputFile::StartWriteback(std::uint64_t from, std::uint64_t bytes) {
#if defined(__linux__)
  // Starts the disk writes without waiting for them: a file written for
  // minutes then has little left to write when it is closed.
  ::sync_file_range(static_cast<int>(handle_), static_cast<off_t>(from), static_cast<off_t>(bytes),
                    SYNC_FILE_RANGE_WRITE);
#else
  (void)from;
  (void)bytes;
#endif
}

void TOutputFile::Sync() {
  while (::fsync(static_cast<int>(handle_)) != 0) {
    if (errno != EINTR) throw TError::CannotWrite(shownName_, Reason(errno));
  }
}

TFileIdentity TOutputFile::Identity() const {
  struct stat info;
  if (::fstat(static_cast<int>(handle_), &info) != 0) throw TError::CannotCreate(shownName_, Reason(errno));
  return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void MoveIntoPlace(std::u16string_view from, std::u16string_view to) {
  if (::rename(NativeName(from).c_str(), NativeName(to).c_str()) != 0) throw TError::CannotCreate(to, Reason(errno));
}

TEntry ExamineEntry(std::u16string_view name) {
  struct stat info;
  TEntry entry;
  if (::lstat(NativeName(name).c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return entry;
    throw TError::CannotOpen(name, Reason(errno));
  }
  entry.kind = S_ISREG(info.st_mode)   ? TEntryKind::kRegularFile
               : S_ISDIR(info.st_mode) ? TEntryKind::kFolder
                                       : TEntryKind::kOther;
  entry.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  entry.size = static_cast<std::uint64_t>(info.st_size);
  static const uid_t user = ::geteuid();  // asked once: a call of the system a file
  entry.ownedByUser = info.st_uid == user;
  return entry;
}

void RemoveFileIfItIs(std::u16string_view name, const TFileIdentity& identity) {
  const std::string native = NativeName(name);
  struct stat info;
  if (::lstat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)} != identity) {
    return;
  }
  ::unlink(native.c_str());
}

void RemoveLeftover(std::u16string_view name, const TFileIdentity& identity) {
  const std::string native = NativeName(name);
  const std::size_t slash = native.rfind('/');
  const std::string folderName = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  const std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
  // The folder is held, so that the name is looked at and removed in the
  // one folder; one that others may write to without the sticky bit could
  // have the name put to another file between the look and the removal.
  const int folder = OpenRetrying(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder < 0) return;
  struct stat info;
  const bool safeFolder = ::fstat(folder, &info) == 0 &&
                          ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
  // The file itself, no link followed, never a FIFO waited for.
  const int fd = safeFolder ? ::openat(folder, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd >= 0) {
    // Only while it is still that file of this user's, and no live run
    // holds it (a run holds its file aside while it writes it).
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)} == identity &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // POSIX removes by name only: looked at once more, as late as can be.
      struct stat now;
      if (::fstatat(folder, leaf.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev &&
          now.st_ino == info.st_ino) {
        ::unlinkat(folder, leaf.c_str(), 0);
      }
    }
    ::close(fd);
  }
  ::close(folder);
}

namespace {

bool EndsInTxt(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".txt";
}

}  // namespace

std::optional<TFolderListing> ListFolder(std::u16string_view name) {
  const std::string native = NativeName(name);
  struct stat info;
  if (name.empty() || ::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  DIR* folder = ::opendir(native.c_str());
  if (folder == nullptr) throw TError::CannotOpen(name, Reason(errno));
  std::vector<std::string> texts, folders;
  const std::string prefix = native.back() == '/' ? native : native + "/";
  while (const dirent* item = ::readdir(folder)) {
    const std::string_view leaf = item->d_name;
    if (leaf == "." || leaf == "..") continue;
    // The folder says what most entries are; a link (or a file system that
    // does not say) is looked at.
    unsigned char type = item->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat entry;
      type = ::stat((prefix + std::string(leaf)).c_str(), &entry) != 0 ? DT_UNKNOWN
             : S_ISREG(entry.st_mode)                                  ? DT_REG
             : S_ISDIR(entry.st_mode)                                  ? DT_DIR
                                                                       : DT_UNKNOWN;
    }
    if (type == DT_REG && EndsInTxt(leaf)) texts.emplace_back(leaf);
    if (type == DT_DIR) folders.emplace_back(leaf);
  }
  ::closedir(folder);
  TFolderListing listing;
  for (const std::string& leaf : texts) listing.texts.push_back(DecodeUtf8Lenient(prefix + leaf));
  for (const std::string& leaf : folders) listing.folders.push_back(DecodeUtf8Lenient(prefix + leaf));
  std::sort(listing.texts.begin(), listing.texts.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

std::optional<std::uint64_t> FreeBytes(std::u16string_view folder) {
  struct statvfs info;
  if (::statvfs(NativeName(folder).c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool NamesNoFile(std::u16string_view name) { return name.empty() || name.back() == u'/'; }

std::u16string FolderOf(std::u16string_view name) {
  const std::size_t slash = name.find_last_of(u'/');
  if (slash == std::u16string_view::npos) return u".";
  if (slash == 0) return u"/";
  return std::u16string(name.substr(0, slash));
}

namespace {

// A file in `folder` that has no name: O_TMPFILE where the file system
// has it; elsewhere a new name, made exclusively and removed at once.
int OpenNameless(const std::string& folder) {
#if defined(O_TMPFILE)
  int fd = OpenRetrying(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  std::string pattern = folder + "/.lexaret-scratch-XXXXXX";
  int made = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (made < 0) return -1;
  ::unlink(pattern.c_str());
  return made;
}

}  // namespace

TScratchFile::TScratchFile(std::u16string_view folder) : folder_(folder) {
  IgnoreFileSizeSignal();
  int fd = OpenNameless(NativeName(folder));
  const int error = errno;
  if (fd < 0) {
    const char* temporary = std::getenv("TMPDIR");
    fd = OpenNameless(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
  }
  if (fd < 0) throw TError::CannotKeepNumbers(folder_, Reason(error));
  handle_ = fd;
}

TScratchFile::~TScratchFile() { ::close(static_cast<int>(handle_)); }

void TScratchFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::pwrite(static_cast<int>(handle_), data, size, static_cast<off_t>(size_));
    if (done <= 0) {
      if (done < 0 && errno == EINTR) continue;
      throw TError::CannotKeepNumbers(folder_, Reason(done < 0 ? errno : ENOSPC));
    }
    data += done;
    size -= static_cast<std::size_t>(done);
    size_ += static_cast<std::uint64_t>(done);
  }
}

std::size_t TScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t capacity) {
  const ssize_t got = ReadFully(static_cast<int>(handle_), offset, buffer, capacity);
  if (got < 0) throw TError::CannotKeepNumbers(folder_, Reason(errno));
  return static_cast<std::size_t>(got);
}


}  // namespace lexaret
