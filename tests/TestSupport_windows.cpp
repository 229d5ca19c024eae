// The Windows side of the test helpers.
#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/WindowsText.h"

namespace lexaret::test {

// Builds the system's own wording for each expected failure, and makes a file unreadable by
// holding it open unshared for the object's lifetime.
std::string Reason(TReason reason) {
  switch (reason) {
    case TReason::kMissingFile:
      return TrimReason(SystemReason(ERROR_FILE_NOT_FOUND));
    case TReason::kMissingFolder:
      return TrimReason(SystemReason(ERROR_PATH_NOT_FOUND));
    // CreateFileW refuses a folder with access denied unless backup semantics are asked for.
    case TReason::kIsAFolder:
      return TrimReason(SystemReason(ERROR_ACCESS_DENIED));
    case TReason::kUnreadable:
    case TReason::kHeld:
      return TrimReason(SystemReason(ERROR_SHARING_VIOLATION));
  }
  return "";
}

TMadeUnreadable::TMadeUnreadable(const std::filesystem::path& path) {
  // Share mode 0 makes later opens fail with a sharing violation, hence kUnreadable's reason
  // above.
  const HANDLE handle = ::CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  held_ = reinterpret_cast<std::intptr_t>(handle);
}

TMadeUnreadable::~TMadeUnreadable() {
  // -1 is INVALID_HANDLE_VALUE: the open failed, so there is nothing to close.
  if (held_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(held_));
}

}  // namespace lexaret::test
