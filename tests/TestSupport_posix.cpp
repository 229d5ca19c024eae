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

TMadeUnreadable::TMadeUnreadable(const std::filesystem::path& path) {
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
}

TMadeUnreadable::~TMadeUnreadable() {
  if (dropped_) (void)::seteuid(0);
}

TWithoutRootRights::TWithoutRootRights() {
  if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
}

TWithoutRootRights::~TWithoutRootRights() {
  if (dropped_) (void)::seteuid(0);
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
