/*
 * Turns a folder's name into the texts to run, with warnings about what was passed over.
 * ExpandFolders asks TextsOfFolder about each entry in turn, and that starts AddFolder, which
 * calls itself for the folders inside when the walk is recursive. One walk shares a single list of
 * folder identities and a single result, so texts and warnings gather in the order they are met.
 */
#include "run/FolderTexts.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "run/RunFiles.h"

namespace lexaret {
namespace {

std::string Quoted(std::u16string_view name) { return "\"" + EncodeUtf8(name) + "\""; }

// The file's own name, after the folder's.
std::u16string_view Leaf(std::u16string_view folder, std::u16string_view file) {
  // Takes off the folder's length without comparing, so `file` must begin with `folder` as given:
  // "a/b" and "a/b/.x.txt" leave ".x.txt".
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
  // Five folders give three names, then "and 2 more".
  if (folders.size() > kNamed) text += " and " + std::to_string(folders.size() - kNamed) + " more";
  return text + ".";
}

}  // namespace

namespace {

// One folder's texts and warnings into `out`, and with `recursive` those of
// the folders in it; false when `name` is no folder.
bool AddFolder(std::u16string_view name, bool recursive, std::vector<TFileIdentity>& seen, TFolderTexts& out) {
  std::optional<TFolderListing> listing = ListFolder(name);
  if (!listing) return false;
  for (std::u16string& text : listing->texts) {
    if (Leaf(name, text).front() == u'.') {
      out.warnings.push_back(Quoted(text) + " is hidden: left out.");
    } else if (NamedLikeAResultFile(text) && IsAResultFile(text)) {
      out.warnings.push_back(Quoted(text) + " is a result file of Lexaret: left out.");
    } else {
      out.texts.push_back(std::move(text));
    }
  }
  if (listing->folders.empty()) return true;
  if (!recursive) {
    out.warnings.push_back(FoldersNotRead(name, listing->folders));
    return true;
  }
  for (const std::u16string& folder : listing->folders) {
    if (Leaf(name, folder).front() == u'.') {
      out.warnings.push_back("The folder " + Quoted(folder) + " is hidden: not read.");
      continue;
    }
    // A link back up the tree would never end.
    if (const std::optional<TFileIdentity> identity = IdentifyFile(folder)) {
      // `seen` holds the folders met anywhere in this walk, not just those above, so one with two
      // ways in gives its texts once, with no warning.
      if (std::find(seen.begin(), seen.end(), *identity) != seen.end()) continue;
      seen.push_back(*identity);
    }
    AddFolder(folder, true, seen, out);
  }
  return true;
}

}  // namespace

std::optional<TFolderTexts> TextsOfFolder(std::u16string_view name, bool recursive) {
  TFolderTexts out;
  std::vector<TFileIdentity> seen;
  // Noted before the walk, so that a link inside leading back to the start is passed over too.
  if (const std::optional<TFileIdentity> identity = IdentifyFile(name)) seen.push_back(*identity);
  if (!AddFolder(name, recursive, seen, out)) return std::nullopt;
  // A folder's own texts are added before those of its folders: "d/b.txt" comes ahead of
  // "d/a/c.txt" until sorted.
  if (recursive) std::sort(out.texts.begin(), out.texts.end());
  // Said as well when there were texts but each was left out.
  if (out.texts.empty()) out.warnings.push_back("The folder " + Quoted(name) + " holds no .txt file.");
  return out;
}

std::vector<std::u16string> ExpandFolders(const std::vector<std::u16string>& entries,
                                          std::vector<std::string>& warnings, bool recursive) {
  std::vector<std::u16string> expanded;
  expanded.reserve(entries.size());
  for (const std::u16string& entry : entries) {
    // Each entry has a walk of its own: a folder given twice gives its texts twice.
    std::optional<TFolderTexts> folder = TextsOfFolder(entry, recursive);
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
