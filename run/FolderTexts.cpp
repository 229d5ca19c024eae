#include "run/FolderTexts.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "run/RunFiles.h"

namespace lexaret {
namespace {

std::string Quoted(std::u16string_view name) { return "\"" + EncodeUtf8(name) + "\""; }

// The file's own name, after the folder's.
std::u16string_view Leaf(std::u16string_view folder, std::u16string_view file) {
  file.remove_prefix(std::min(folder.size(), file.size()));
  while (!file.empty() && (file.front() == u'/' || file.front() == u'\\')) file.remove_prefix(1);
  return file;
}

// The folders not read, the first few by name: a folder of a thousand
// folders says so in one line.
std::string FoldersNotRead(std::u16string_view folder, const std::vector<std::u16string>& folders) {
  constexpr std::size_t kNamed = 3;
  std::string text = "The folder " + Quoted(folder) + " holds folders, which are not read: ";
  for (std::size_t k = 0; k < folders.size() && k < kNamed; ++k) text += (k > 0 ? ", " : "") + Quoted(folders[k]);
  if (folders.size() > kNamed) text += " and " + std::to_string(folders.size() - kNamed) + " more";
  return text + ".";
}

}  // namespace

std::optional<TFolderTexts> TextsOfFolder(std::u16string_view name) {
  std::optional<TFolderListing> listing = ListFolder(name);
  if (!listing) return std::nullopt;
  TFolderTexts out;
  for (std::u16string& text : listing->texts) {
    if (Leaf(name, text).front() == u'.') {
      out.warnings.push_back(Quoted(text) + " is hidden: left out.");
    } else if (IsAResultFile(text)) {
      out.warnings.push_back(Quoted(text) + " is a result file of Lexaret: left out.");
    } else {
      out.texts.push_back(std::move(text));
    }
  }
  if (out.texts.empty()) out.warnings.push_back("The folder " + Quoted(name) + " holds no .txt file.");
  if (!listing->folders.empty()) out.warnings.push_back(FoldersNotRead(name, listing->folders));
  return out;
}

std::vector<std::u16string> ExpandFolders(const std::vector<std::u16string>& entries,
                                          std::vector<std::string>& warnings) {
  std::vector<std::u16string> expanded;
  expanded.reserve(entries.size());
  for (const std::u16string& entry : entries) {
    std::optional<TFolderTexts> folder = TextsOfFolder(entry);
    if (!folder) {
      expanded.push_back(entry);
      continue;
    }
    for (std::u16string& text : folder->texts) expanded.push_back(std::move(text));
    for (std::string& warning : folder->warnings) warnings.push_back(std::move(warning));
  }
  return expanded;
}

}  // namespace lexaret
