// What a folder given as an entry of a run stands for, one rule for the
// window, lexaret-batch and Python: the regular files in it whose names end
// in ".txt" in any case, in order of their names' code units, leaving out
// hidden ones (a name that begins with ".") and those that begin as a
// result file of Lexaret does; folders inside it are not read. Each file
// left out, the folders not read and a folder that gives no text are told
// as warnings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaret {

struct TFolderTexts {
  std::vector<std::u16string> texts;
  std::vector<std::string> warnings;
};

// Nothing when `name` is no folder (links followed); TError::CannotOpen
// when it is one that cannot be read. `recursive`: the folders inside are
// read too, and theirs, but for hidden ones (each named in a warning) and
// one reached again through a link; the texts of the whole tree in order of
// their full names' code units.
std::optional<TFolderTexts> TextsOfFolder(std::u16string_view name, bool recursive = false);

// `entries` with each folder among them replaced by its texts, its warnings
// appended to `warnings`.
std::vector<std::u16string> ExpandFolders(const std::vector<std::u16string>& entries,
                                          std::vector<std::string>& warnings, bool recursive = false);

}  // namespace lexaret
