// A result file written whole at the end of a run: written aside, under the
// final name with kPartialSuffix appended, and put in place of the final
// name only when all of it is on the disk. A failure, a stop or a kill
// before that leaves an earlier file of the final name as it was. The file
// aside is created only where nothing is (a file, folder or link already
// there is refused, never followed, emptied or removed), and only the file
// this object created is ever removed or moved. A kill leaves at most the
// file aside, which its name and its first line tell for what it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace lexaret {

inline constexpr char16_t kPartialSuffix[] = u".lexaret-partial";

class TReplacingFile {
 public:
  // Creates the file aside, held exclusively (see TOutputFile). Errors name
  // the final file (TError::CannotCreate), or the file aside when something
  // is in its way.
  explicit TReplacingFile(std::u16string_view finalName);
  // Without Commit: the file aside is removed, the final name untouched.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // TError::CannotWrite when the bytes cannot all be written.
  void Write(std::string_view bytes) { file_.Write(bytes); }
  // On the disk, closed, and in place of the final name. Refused when the
  // name aside no longer leads to the file written.
  void Commit();
  const std::u16string& FinalName() const { return finalName_; }
  std::uint64_t Written() const { return file_.Written(); }

 private:
  std::u16string finalName_;
  std::u16string partialName_;
  TOutputFile file_;
  TFileIdentity identity_;
  bool committed_ = false;
};

}  // namespace lexaret
