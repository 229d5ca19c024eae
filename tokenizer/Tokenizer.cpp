#include "tokenizer/Tokenizer.h"

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"
#include "tokenizer/LineSplitting.h"

namespace lexaret {

bool ResolveInputName(const std::u16string& name, std::u16string& resolved) {
  if (FileExists(name)) {
    resolved = name;
    return true;
  }
  resolved = name + u".txt";
  return FileExists(resolved);
}

TTokenization::TTokenization(TMainFN MainFN, bool CaseInsensitive, THow Formating, TLocaleRef locale)
    : Zarad(MainFN),
      aCaseInsensitive(CaseInsensitive),
      Jak(Formating),
      locale_(std::move(locale)),
      lowerCase_(locale_->LowerCaseMap()) {}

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
  ReadUtf8File(Name, listText, {}, TInputKind::AnyFile);
  std::vector<std::u16string_view> lines;
  SplitLines(listText.View(), lines);
  return TokenizeListOfFiles(std::vector<std::u16string>(lines.begin(), lines.end()));
}

bool TTokenization::TokenizeFile(std::u16string_view Name) {
  std::u16string resolved;
  if (!ResolveInputName(std::u16string(Name), resolved)) return false;
  ReadUtf8File(resolved, text_, readProgress_);
  TokenizeString(text_.View());
  return true;
}

void TTokenization::TokenizeString(std::u16string_view Txt) {
  switch (Jak) {
    case THow::JStandard:
      TokenizeStandard(Txt);
      break;
    case THow::JArab:
      TokenizeArabic(Txt);
      break;
    case THow::JLines:
      SplitLines(Txt, lines_);
      TokenizeLines(lines_);
      break;
    case THow::JWhiteSpaces:
      TokenizeDelimited(Txt, u' ');
      break;
    case THow::JTabDelimited:
      TokenizeDelimited(Txt, u'\t');
      break;
    case THow::JCorpus:
      TokenizeCorpus(Txt);
      break;
  }
  textEnd_();
}

void TTokenization::TokenizeStringList(const std::vector<std::u16string>& StringList) {
  if (Jak == THow::JLines) {
    std::vector<std::u16string_view> lines(StringList.begin(), StringList.end());
    TokenizeLines(lines);
    textEnd_();
    return;
  }
  std::u16string joined;
  for (const std::u16string& line : StringList) {
    joined += line;
    joined += u"\r\n";
  }
  TokenizeString(joined);
}

void TTokenization::DeliverMaybeLowered(std::u16string_view token, TPosition begins, TPosition ends,
                                        TToT kind) {
  if (!aCaseInsensitive) {
    Zarad(token, begins, ends, CisloSouboru, kind);
    return;
  }
  word_.resize(token.size());
  for (std::size_t k = 0; k < token.size(); ++k) word_[k] = lowerCase_[token[k]];
  Zarad(word_, begins, ends, CisloSouboru, kind);
}

void TTokenization::TokenizeLines(const std::vector<std::u16string_view>& Lines) {
  // Every break counts as two units (CR LF), whatever the text had.
  TPosition p = 1;
  for (std::u16string_view line : Lines) {
    TPosition length = static_cast<TPosition>(line.size());
    DeliverMaybeLowered(line, p, p + length, TToT::zStandard);
    p += length + 2;
  }
}

void TTokenization::TokenizeDelimited(std::u16string_view Txt, char16_t Delimiter) {
  // An empty token keeps the begin of the last non-empty one: nothing reads it.
  TPosition begins = 1;
  std::size_t start = 0;
  const char16_t* units = Txt.data();
  const std::size_t n = Txt.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (units[i] != Delimiter) continue;
    if (i > start) begins = static_cast<TPosition>(start) + 1;
    DeliverMaybeLowered(Txt.substr(start, i - start), begins, static_cast<TPosition>(i), TToT::zStandard);
    start = i + 1;
  }
  if (start < n) {
    DeliverMaybeLowered(Txt.substr(start), static_cast<TPosition>(start) + 1, static_cast<TPosition>(n),
                        TToT::zStandard);
  }
}

}  // namespace lexaret
