#include "platform/ReplacingFile.h"

#include "platform/Error.h"

namespace lexaret {

TReplacingFile::TReplacingFile(std::u16string_view finalName)
    : finalName_(finalName),
      partialName_(finalName_ + kPartialSuffix),
      file_(partialName_, finalName_, TCreation::kNew),
      identity_(file_.Identity()) {}

TReplacingFile::~TReplacingFile() {
  if (committed_) return;
  try {
    file_.Close();
  } catch (...) {
    // The file aside goes anyway.
  }
  RemoveFileIfItIs(partialName_, identity_);
}

void TReplacingFile::Commit() {
  file_.Sync();
  file_.Close();
  // Whoever may write the folder could have put another file at the name
  // aside meanwhile: that one is not moved into place.
  const TEntry aside = ExamineEntry(partialName_);
  if (aside.kind != TEntryKind::kRegularFile || !(aside.identity == identity_)) {
    throw TError::CannotCreate(partialName_, kReasonReplaced);
  }
  MoveIntoPlace(partialName_, finalName_);
  committed_ = true;
}

}  // namespace lexaret
