#include "platform/ReplacingFile.h"

namespace lexaret {

TReplacingFile::TReplacingFile(std::u16string_view finalName)
    : finalName_(finalName), partialName_(finalName_ + kPartialSuffix), file_(partialName_, finalName_) {}

TReplacingFile::~TReplacingFile() {
  if (committed_) return;
  try {
    file_.Close();
  } catch (...) {
    // The file aside goes anyway.
  }
  RemoveFileQuietly(partialName_);
}

void TReplacingFile::Commit() {
  file_.Sync();
  file_.Close();
  MoveIntoPlace(partialName_, finalName_);
  committed_ = true;
}

}  // namespace lexaret
