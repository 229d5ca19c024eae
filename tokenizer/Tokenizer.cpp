#include "tokenizer/Tokenizer.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"
#include "tokenizer/CharClasses.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {

std::optional<TFileStamp> ResolveInputStamp(const std::u16string& name, std::u16string& resolved) {
  if (std::optional<TFileStamp> stamp = StampOfFile(name)) {
    resolved = name;
    return stamp;
  }
  resolved = name + u".txt";
  return StampOfFile(resolved);
}

bool ResolveInputName(const std::u16string& name, std::u16string& resolved) {
  if (FileExists(name)) {
    resolved = name;
    return true;
  }
  // `resolved` is overwritten even when this name does not exist either, so it means something
  // only after a true result.
  resolved = name + u".txt";
  return FileExists(resolved);
}

// locale_ is declared before lowerCase_ and so is initialised first; holding it keeps the source
// of the map pointer at hand.
TTokenization::TTokenization(TMainFN MainFN, bool CaseInsensitive, THow Formating, TLocaleRef locale)
    : Zarad(MainFN),
      aCaseInsensitive(CaseInsensitive),
      Jak(Formating),
      locale_(std::move(locale)),
      lowerCase_(locale_->LowerCaseMap()) {}

// The first pass resolves every name before any token is delivered. The second resolves again
// because a file can disappear meanwhile; such a file is skipped and the others still run, so if
// files 1 and 3 are gone the result is 3.
std::int32_t TTokenization::TokenizeListOfFiles(const std::vector<std::u16string>& List) {
  std::u16string resolved;
  for (std::size_t j = 0; j < List.size(); ++j) {
    if (!ResolveInputName(List[j], resolved)) return static_cast<std::int32_t>(j);
  }
  std::int32_t vanished = -1;
  for (std::size_t j = 0; j < List.size(); ++j) {
    CisloSouboru = static_cast<std::int32_t>(j);
    if (ResolveInputName(List[j], resolved)) {
      TokenizeFile(resolved);
    } else {
      vanished = static_cast<std::int32_t>(j);
    }
  }
  return vanished;
}

std::int32_t TTokenization::TokenizeListOfFilesInFile(std::u16string_view Name) {
  TTextBuffer listText;
  ReadUtf8File(Name, listText, TInputKind::AnyFile);
  std::vector<std::u16string_view> lines;
  SplitLines(listText.View(), lines);
  // The lines are views into listText, so they are copied into strings. Empty lines stay in the
  // list, which keeps FileIndex equal to the 0-based line number.
  return TokenizeListOfFiles(std::vector<std::u16string>(lines.begin(), lines.end()));
}

bool TTokenization::TokenizeFile(std::u16string_view Name) {
  // The name, else the name with ".txt": each tried by opening it, as
  // ResolveInputName would choose.
  std::u16string resolved(Name);
  std::optional<TUtf8FileReader> opened;
  opened.emplace(resolved, readProgress_, stop_, pieceSize_, TInputKind::RegularFileIfThere);
  if (!opened->Found()) {
    resolved += u".txt";
    opened.emplace(resolved, readProgress_, stop_, pieceSize_, TInputKind::RegularFileIfThere);
    if (!opened->Found()) return false;
  }
  TUtf8FileReader& reader = *opened;
  fileOpened_(resolved, CisloSouboru, reader.Stamp());
  reader.Check();
  fileBeginning_.assign(reader.Beginning());
  BeginText();
  text_.Clear();
  // The decoder asks for a few units more than each piece can give.
  text_.LimitGrowth(static_cast<std::size_t>(reader.CheckedBytes()) + 8);
  std::size_t searched = 0;  // the units before this hold no place to end a part
  const bool inParts = partScanner_ != nullptr && reader.CheckedBytes() > pieceSize_;
  try {
    while (!textEnded_ && reader.ReadPiece(text_)) {
      const std::size_t end = SafeEnd(text_.View(), searched);
      if (end > 0) {
        ScanOrHand(text_.View().substr(0, end), false, inParts);
        const std::size_t rest = text_.Size() - end;
        std::copy(text_.Data() + end, text_.Data() + text_.Size(), text_.Data());
        text_.Shrink(rest);
      }
      searched = text_.Size();
    }
    if (!textEnded_) ScanOrHand(text_.View(), true, inParts);
    if (inParts) partScanner_->EndOfParts();
  } catch (...) {
    // The parts read before the failure are counted, as the tokens before
    // it are on the reading thread; the first failure is the one thrown.
    if (inParts) {
      try {
        partScanner_->EndOfParts();
      } catch (...) {
      }
    }
    throw;
  }
  return true;
}

void TTokenization::ScanOrHand(std::u16string_view part, bool last, bool inParts) {
  if (!inParts) return ScanPart(part, last);
  if (Jak == THow::JLines && std::find(part.begin(), part.end(), u'\0') != part.end()) {
    partScanner_->EndOfParts();
    return ScanPart(part, last);
  }
  partScanner_->Part(part, last);
}

bool TTokenization::TookFile(bool found, std::u16string_view name, const TFileStamp& stamp, std::string_view beginning,
                             std::uint64_t checkedBytes, std::uint64_t readBytes) {
  if (StopAsked(stop_)) throw TError::Stopped();
  if (!found) return false;
  fileOpened_(name, CisloSouboru, stamp);
  if (checkedBytes > 0) readProgress_(TReadPhase::kChecking, checkedBytes);
  if (readBytes > 0) readProgress_(TReadPhase::kReading, readBytes);
  fileBeginning_.assign(beginning);
  return true;
}

void TTokenization::TokenizeString(std::u16string_view Txt) {
  BeginText();
  ScanPart(Txt, true);
}

void TTokenization::BeginText() {
  base_ = 0;
  linePosition_ = 1;
  delimitedBegins_ = 1;
  textEnded_ = false;
}

// Searches backwards, so the part is as long as it can be; the result is a length, one past the
// unit found.
std::size_t TTokenization::SafeEnd(std::u16string_view text, std::size_t from) const {
  const char16_t* units = text.data();
  std::size_t i = text.size();
  switch (Jak) {
    case THow::JLines:
      // After an LF, or after a CR that an LF does not follow in this part.
      while (i > from) {
        --i;
        // A cut between CR and LF would make the LF a break of its own and add an empty line.
        // "ab\r" therefore gives 0, and once "\ncd" has arrived the cut falls at 4.
        if (units[i] == u'\n' || (units[i] == u'\r' && i + 1 < text.size())) return i + 1;
      }
      return 0;
    case THow::JWhiteSpaces:
    case THow::JTabDelimited: {
      const char16_t delimiter = Jak == THow::JWhiteSpaces ? u' ' : u'\t';
      while (i > from) {
        if (units[--i] == delimiter) return i + 1;
      }
      return 0;
    }
    case THow::JStandard:
    case THow::JArab:
    case THow::JCorpus: {
      // After a unit outside words; not after a CR, whose LF may come next.
      const std::uint8_t word = Jak == THow::JCorpus ? (charclass::kLetter | charclass::kNumeral) : charclass::kLetter;
      while (i > from) {
        --i;
        // Harakat and tatweel are letters in the table, so a vocalised word is not cut. For
        // "abc12" the corpus format finds no end, while the standard and Arabic formats return 5.
        if ((CharClass(units[i]) & word) == 0 && units[i] != u'\r') return i + 1;
      }
      return 0;
    }
  }
  return 0;
}

void TTokenization::ScanPart(std::u16string_view part, bool last) {
  switch (Jak) {
    case THow::JStandard:
      TokenizeStandard(part);
      break;
    case THow::JArab:
      TokenizeArabic(part);
      break;
    case THow::JLines: {
      // Each line a token, delivered where it is found; every break counts
      // as two units (CR LF), whatever the text had. A U+0000 ends the text.
      TPosition p = linePosition_;
      // For "ab\ncd" the first line gets positions 1 to 3 and the second 5 to 7, as p moves on by
      // 2 + 2.
      textEnded_ = !ForEachLine(part, [&](std::u16string_view line) {
        const auto length = static_cast<TPosition>(line.size());
        DeliverMaybeLowered(line, p, p + length, TToT::zStandard);
        p += length + 2;
      });
      linePosition_ = p;
      break;
    }
    case THow::JWhiteSpaces:
      TokenizeDelimited(part, u' ', last);
      break;
    case THow::JTabDelimited:
      TokenizeDelimited(part, u'\t', last);
      break;
    case THow::JCorpus:
      TokenizeCorpus(part);
      break;
  }
  // Only after the scan: the scanners need the count of units before this part.
  base_ += static_cast<TPosition>(part.size());
}

void TTokenization::TokenizeStringList(const std::vector<std::u16string>& StringList) {
  if (Jak == THow::JLines) {
    std::vector<std::u16string_view> lines(StringList.begin(), StringList.end());
    BeginText();
    TokenizeLines(lines);
    return;
  }
  // Positions refer to this joined text, in which the last line is closed by CR LF too.
  std::u16string joined;
  for (const std::u16string& line : StringList) {
    joined += line;
    joined += u"\r\n";
  }
  TokenizeString(joined);
}

void TTokenization::DeliverLowered(std::u16string_view token, TPosition begins, TPosition ends, TToT kind) {
  word_.resize(token.size());
  // One unit maps to one unit, so the token keeps its length and its positions still fit. word_ is
  // overwritten by the next lowered token.
  for (std::size_t k = 0; k < token.size(); ++k) word_[k] = lowerCase_[token[k]];
  Zarad(word_, begins, ends, CisloSouboru, kind);
}

void TTokenization::TokenizeLines(const std::vector<std::u16string_view>& Lines) {
  // Every break counts as two units (CR LF), whatever the text had.
  TPosition p = linePosition_;
  for (std::u16string_view line : Lines) {
    TPosition length = static_cast<TPosition>(line.size());
    DeliverMaybeLowered(line, p, p + length, TToT::zStandard);
    p += length + 2;
  }
  linePosition_ = p;
}

// Two delimiters in a row give an empty token: "a  b" split at spaces yields "a" (1 to 1), an
// empty one (1 to 2) and "b" (4 to 4).
void TTokenization::TokenizeDelimited(std::u16string_view Txt, char16_t Delimiter, bool last) {
  // An empty token keeps the begin of the last non-empty one: nothing reads it.
  TPosition begins = delimitedBegins_;
  std::size_t start = 0;
  const char16_t* units = Txt.data();
  const std::size_t n = Txt.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (units[i] != Delimiter) continue;
    if (i > start) begins = base_ + static_cast<TPosition>(start) + 1;
    DeliverMaybeLowered(Txt.substr(start, i - start), begins, base_ + static_cast<TPosition>(i), TToT::zStandard);
    start = i + 1;
  }
  // Kept for the next part, which may open with an empty token.
  delimitedBegins_ = begins;
  // A part that is not the last ends just after a delimiter.
  if (last && start < n) {
    // A text that ends in a delimiter does not get here, so no empty token follows its last one.
    DeliverMaybeLowered(Txt.substr(start), base_ + static_cast<TPosition>(start) + 1, base_ + static_cast<TPosition>(n),
                        TToT::zStandard);
  }
}

}  // namespace lexaret
