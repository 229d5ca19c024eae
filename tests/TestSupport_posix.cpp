// The POSIX side of the test helpers.
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/Error.h"

namespace lexaret::test {

std::string Reason(TReason reason) {
  switch (reason) {
    case TReason::kMissingFile:
    case TReason::kMissingFolder:
      return std::strerror(ENOENT);
    case TReason::kIsAFolder:
      return std::strerror(EISDIR);
    case TReason::kUnreadable:
      return std::strerror(EACCES);
    case TReason::kHeld:
      return kReasonInUse;
  }
  return "";
}

namespace {

// Root reads every file: a test that needs permissions to hold runs as
// "nobody" meanwhile. True when the rights were dropped.
bool DropRootRights() { return ::geteuid() == 0 && ::seteuid(65534) == 0; }
void RegainRootRights(bool dropped) {
  if (dropped) (void)::seteuid(0);
}

}  // namespace

TMadeUnreadable::TMadeUnreadable(const std::filesystem::path& path) {
  std::filesystem::permissions(path, std::filesystem::perms::none);
  dropped_ = DropRootRights();
}

TMadeUnreadable::~TMadeUnreadable() { RegainRootRights(dropped_); }

TWithoutRootRights::TWithoutRootRights() : dropped_(DropRootRights()) {}

TWithoutRootRights::~TWithoutRootRights() { RegainRootRights(dropped_); }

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
