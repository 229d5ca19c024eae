// TTokenization turns UTF-8 text files into a stream of tokens: it resolves
// file names (trying ".txt" appended), checks and decodes each file piece by
// piece and hands the text to the scanner of its input format, which pushes
// every token into the TMainFN callback (see TokenSink.h). A piece is
// scanned up to its last unit after which no token can go on (a line break,
// a delimiter, a unit outside words), and the rest waits for the next piece,
// so that tokens and positions are those of the whole text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "platform/TextBuffer.h"
#include "platform/TextFile.h"
#include "tokenizer/TokenSink.h"

namespace lexaret {

// The name a file is read under: the name itself, else the name with ".txt"
// appended, else none (false). Throws TError::CannotOpen when a name cannot
// be examined (see FileExists).
bool ResolveInputName(const std::u16string& name, std::u16string& resolved);
// The same in one look, with the stamp of the file it resolves to, as
// opening it would give (throws as StampOfFile: a name that is no regular
// file cannot be read).
std::optional<TFileStamp> ResolveInputStamp(const std::u16string& name, std::u16string& resolved);

// Where the parts of a large file may be scanned instead of on the reading
// thread (run/PartNumbering.h): each part is scanned as a text of its own
// (its positions are not the file's), and its tokens reach the token
// handler's road in the parts' order. Every part handed in has delivered
// its tokens once EndOfParts returns.
class TPartScanner {
 public:
  virtual ~TPartScanner() = default;
  virtual void Part(std::u16string_view part, bool last) = 0;
  virtual void EndOfParts() = 0;
};

class TTokenization {
 public:
  // The callback, lowercasing before delivery (never in the Arabic format)
  // and the input format. The tokenizer does not own the receiver. Tokens
  // are lowercased by `locale`'s map.
  TTokenization(TMainFN MainFN, bool CaseInsensitive, THow Formating, TLocaleRef locale = ProcessLocale());
  TTokenization(const TTokenization&) = delete;
  TTokenization& operator=(const TTokenization&) = delete;

  // Told the size of every piece of a file as it is checked and read
  // (progress display).
  void SetReadProgress(TReadProgress progress) { readProgress_ = progress; }
  // Told of every file once it is open, before any of it is read: its name
  // as opened, its FileIndex and its stamp. It may throw, to refuse the file.
  using TFileOpened = TFunctionRef<void(std::u16string_view name, std::int32_t FileIndex, const TFileStamp& stamp)>;
  void SetFileOpened(TFileOpened opened) { fileOpened_ = opened; }
  // Once `stop` is set, the next piece of a file read throws TError::Stopped.
  void SetStop(const TStopFlag* stop) { stop_ = stop; }
  // The bytes read at a time; small sizes let tests cut texts everywhere.
  void SetPieceSize(std::size_t bytes) { pieceSize_ = bytes; }
  std::size_t PieceSize() const { return pieceSize_; }
  // A file of more than one piece has its parts scanned by `scanner` (none:
  // nullptr), for a caller that needs the tokens' texts alone, not their
  // positions.
  void SetPartScanner(TPartScanner* scanner) { partScanner_ = scanner; }
  bool CaseInsensitive() const { return aCaseInsensitive; }
  THow Format() const { return Jak; }
  // Scans `part` as a text of its own, `last` when nothing follows it.
  void ScanAlone(std::u16string_view part, bool last) {
    BeginText();
    ScanPart(part, last);
  }

  // Tokenizes every file of `List`, each delivered with its 0-based index as
  // FileIndex. If any name is missing, returns its index at once and
  // tokenizes nothing. Returns -1 when all were tokenized (and for an empty
  // list), else the index of the last file that vanished after the check.
  std::int32_t TokenizeListOfFiles(const std::vector<std::u16string>& List);
  // TokenizeListOfFiles on the lines of the UTF-8 file `Name` (not resolved:
  // a missing list file is an error).
  std::int32_t TokenizeListOfFilesInFile(std::u16string_view Name);
  // Tokenizes the file `Name`, or `Name` + ".txt" when only that exists.
  // Returns false, delivering nothing, when neither exists.
  bool TokenizeFile(std::u16string_view Name);
  // A file read elsewhere (its tokens delivered there): told as TokenizeFile
  // tells of a file it reads (opened, its pieces' sizes, its beginning), the
  // stop looked at as at a piece. Returns `found`.
  bool TookFile(bool found, std::u16string_view name, const TFileStamp& stamp, std::string_view beginning,
                std::uint64_t checkedBytes, std::uint64_t readBytes);
  // The first bytes (up to 64) of the file TokenizeFile read last.
  std::string_view FileBeginning() const { return fileBeginning_; }
  // Tokenizes one text in the current format.
  void TokenizeString(std::u16string_view Txt);
  // Tokenizes the lines of a list: unsplit in the one line format, otherwise
  // joined with CR LF after every line.
  void TokenizeStringList(const std::vector<std::u16string>& StringList);

 private:
  // A text's state between its parts: its start, then each part in order
  // (`last` for the one that ends it).
  void BeginText();
  void ScanPart(std::u16string_view part, bool last);
  // ScanPart, or the part handed to the part scanner when `inParts`: a part
  // of the lines format with a U+0000, which ends the text, is scanned here
  // after the others.
  void ScanOrHand(std::u16string_view part, bool last, bool inParts);
  // Where a part of the text may end: just after the last unit after which
  // no token of the current format goes on, not before `from`; 0 when
  // there is none.
  std::size_t SafeEnd(std::u16string_view text, std::size_t from) const;

  void TokenizeLines(const std::vector<std::u16string_view>& Lines);
  void TokenizeDelimited(std::u16string_view Txt, char16_t Delimiter, bool last);
  void TokenizeStandard(std::u16string_view Txt);
  void TokenizeArabic(std::u16string_view Txt);
  void TokenizeCorpus(std::u16string_view Txt);

  void FinishWord(std::u16string_view Txt, std::size_t start, std::size_t end, bool normalise, TToT kind);
  // Delivers `token`, lowercased first when the flag is on.
  // Inline: most runs keep the case, and a token then goes straight on.
  void DeliverMaybeLowered(std::u16string_view token, TPosition begins, TPosition ends, TToT kind) {
    if (!aCaseInsensitive) {
      Zarad(token, begins, ends, CisloSouboru, kind);
    } else {
      DeliverLowered(token, begins, ends, kind);
    }
  }
  void DeliverLowered(std::u16string_view token, TPosition begins, TPosition ends, TToT kind);

  TMainFN Zarad;
  std::int32_t CisloSouboru = 0;
  bool aCaseInsensitive;
  THow Jak;

  TLocaleRef locale_;
  const char16_t* lowerCase_;  // locale_'s map, looked up once per unit

  // Reused from file to file and token to token, so that the hot path does
  // not allocate.
  TTextBuffer text_;
  std::u16string word_;
  TReadProgress readProgress_;
  TFileOpened fileOpened_;
  std::string fileBeginning_;
  const TStopFlag* stop_ = nullptr;
  TPartScanner* partScanner_ = nullptr;
  std::size_t pieceSize_ = TUtf8FileReader::kDefaultPiece;

  // The current text's state between parts.
  TPosition base_ = 0;              // units of the text before this part
  TPosition linePosition_ = 1;      // lines format: where the next line begins
  TPosition delimitedBegins_ = 1;   // delimited formats: last non-empty token's begin
  bool textEnded_ = false;          // lines format: a U+0000 ended the text
};

}  // namespace lexaret
