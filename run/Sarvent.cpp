/*
 * Drives text through a tokenizer and a word numbering on the calling thread, then through a pipe
 * to a counting stage and moving window on another thread, whose records go to the result files
 * and, when given, a second sink. A reading call ends either by draining the pipe or by only
 * marking the text's end, so that the next text can start while the window still counts. The
 * window's figures are read only after a drain. When both sides fail, the window's failure is the
 * one thrown.
 */
#include "run/Sarvent.h"

#include <algorithm>
#include <exception>

#include "platform/Error.h"
#include "numeric/NumberText.h"
#include "platform/ReplacingFile.h"
#include "run/PerTextLines.h"

namespace lexaret {

// Members are built in the header's order, so aFileName and locale are moved from only at their
// last use. Without `also` the window writes straight to files_, since the tee uses its second
// sink unchecked.
TSarvent::TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
                   std::uint32_t aOutputEvery, TLocaleRef locale, TMeasureSet measures, TWindowSink* also,
                   const TMeasureOptions& sequence)
    : files_(aFileName, aLagLength, measures, locale, sequence.hddSample),
      tee_(files_, also),
      window_(also != nullptr ? static_cast<TWindowSink&>(tee_) : files_, aLagLength, aOutputEvery, measures, sequence),
      measures_(measures),
      counting_(&window_, measures, sequence),
      sequenceMeasures_(sequence),
      pipe_(TNumberPipe::TSink::Bind<&TCountingStage::Count>(&counting_),
            TNumberPipe::TEndSink::Bind<&TCountingStage::EndText>(&counting_)),
      numbering_(pipe_),
      locale_(locale),
      FileName(std::move(aFileName)),
      ProcessText(TMainFN::Bind<&TWordNumbering::ProcessToken>(&numbering_), !CaseSensitive, Formating,
                  std::move(locale)) {}

void TSarvent::SetStop(const TStopFlag* stop) {
  counting_.SetStop(stop);  // before the first number reaches the window's thread
  ProcessText.SetStop(stop);
  numbering_.SetStop(stop);
}

// The read-ahead list is forgotten too, as its helper was built for the old thread count;
// ReadAhead has to be called again afterwards.
void TSarvent::SetThreads(unsigned threads) {
  ReadAhead(nullptr);
  // Detached before parts_ is destroyed, so the tokenizer never holds a pointer to a dead scanner.
  ProcessText.SetPartScanner(nullptr);
  parts_.reset();
  threads_ = threads;
  if (threads <= 1) return;
  parts_ = std::make_unique<TPartNumbering>(numbering_, threads, ProcessText.CaseInsensitive(), ProcessText.Format(),
                                            locale_);
  ProcessText.SetPartScanner(parts_.get());
}

void TSarvent::Drain() {
  // Numbers still held by the numbering must enter the pipe first, or the drain would return with
  // them uncounted.
  numbering_.Flush();
  pipe_.Drain();
}

namespace {

// Runs `tokenize`, then `after` (draining, or marking the text's end). The
// tokens read before a failure are counted; the window's failure, if any,
// came at a token before the tokenizer's.
template <class TTokenize, class TAfter>
auto TokenizeThen(TWordNumbering& numbering, TNumberPipe& pipe, TTokenize tokenize, TAfter after) {
  try {
    auto result = tokenize();
    numbering.Flush();
    after();
    return result;
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    try {
      numbering.Flush();
    } catch (...) {
      failure = std::current_exception();  // the window's or a stop: at an earlier token
    }
    // Waits for the window and returns its failure instead of throwing it, so the two failures can
    // be ranked here.
    if (std::exception_ptr windowFailure = pipe.DrainQuietly()) std::rethrow_exception(windowFailure);
    std::rethrow_exception(failure);
  }
}

}  // namespace

bool TSarvent::TokenizeFile(std::u16string_view Name) {
  return TokenizeThen(numbering_, pipe_, [&] { return ProcessText.TokenizeFile(Name); }, [&] { pipe_.Drain(); });
}

std::int32_t TSarvent::TokenizeListOfFiles(const std::vector<std::u16string>& List) {
  return TokenizeThen(numbering_, pipe_, [&] { return ProcessText.TokenizeListOfFiles(List); },
                      [&] { pipe_.Drain(); });
}

bool TSarvent::ReadText(std::u16string_view Name) {
  // Only the list's next entry is taken from the read-ahead; another name is read directly and
  // leaves the position in the list alone.
  if (aheadFiles_ && aheadNext_ < ahead_->size() && (*ahead_)[aheadNext_] == Name) {
    return TokenizeThen(numbering_, pipe_, [&] { return ReadNextAhead(Name); }, [&] { pipe_.EndText(); });
  }
  return TokenizeThen(numbering_, pipe_, [&] { return ProcessText.TokenizeFile(Name); }, [&] { pipe_.EndText(); });
}

void TSarvent::ReadAhead(const std::vector<std::u16string>* list) {
  aheadFiles_.reset();
  ahead_ = list;
  aheadNext_ = aheadHanded_ = 0;
  // With one entry or one thread aheadFiles_ stays empty, and ReadText takes its plain path.
  if (list == nullptr || list->size() < 2 || threads_ <= 1) return;
  aheadFiles_ = std::make_unique<TPartNumbering>(numbering_, threads_, ProcessText.CaseInsensitive(),
                                                 ProcessText.Format(), locale_);
  aheadFiles_->SetLargestFile(ProcessText.PieceSize());
}

bool TSarvent::ReadNextAhead(std::u16string_view Name) {
  aheadHanded_ = aheadFiles_->HandFiles(*ahead_, aheadHanded_);
  // Advanced before the file is taken, so an entry whose reading throws still counts as used.
  ++aheadNext_;
  TPartNumbering::TFileRead read = aheadFiles_->TakeFile();
  // A file over the piece size set in ReadAhead comes back unread and is tokenized now, in its
  // turn.
  if (read.large) return ProcessText.TokenizeFile(Name);
  return ProcessText.TookFile(read.found, read.name, read.stamp, read.beginning, read.checkedBytes, read.readBytes);
}

std::vector<TTextTotals> TSarvent::TakeTexts() {
  Drain();
  return counting_.TakeEndedTexts();
}

void TSarvent::Replay(TNumberLog& log, std::uint64_t count) {
  try {
    while (count > 0) {
      const std::uint32_t* numbers;
      // Pieces of at most 65536 numbers: a count of 100000 takes 65536, then 34464. The minimum is
      // taken in 64 bits, before the narrowing to size_t.
      const std::size_t got = log.Next(numbers, static_cast<std::size_t>(std::min<std::uint64_t>(count, 1 << 16)));
      // An empty piece while numbers are still due would otherwise keep this loop going forever.
      if (got == 0) throw TError::CannotKeepNumbers(log.SpillFolder(), "The first pass's word numbers ended early");
      // Cheap, and a fault anywhere can then never count outside the
      // window's arrays: every number must name a word the first pass
      // numbered.
      std::uint32_t largest = 0;
      for (std::size_t k = 0; k < got; ++k) largest = std::max(largest, numbers[k]);
      // Numbers start at 0: with 10 words known, 9 passes and 10 is refused.
      if (largest >= numbering_.Words()) {
        throw TError::CannotKeepNumbers(log.SpillFolder(), "The first pass's word numbers were changed");
      }
      numbering_.Replay(numbers, got);
      count -= got;
    }
  } catch (...) {
    if (std::exception_ptr windowFailure = pipe_.DrainQuietly()) std::rethrow_exception(windowFailure);
    throw;
  }
}

std::string TSarvent::ExportAveragesAndResetThem() {
  numbering_.Flush();
  pipe_.EndText();
  // The text just ended is the last one. Texts ended earlier by ReadText and not yet taken are
  // dropped here, so call TakeTexts for them first.
  exported_ = std::move(TakeTexts().back());
  return AveragesText(exported_.totals);
}

std::string TSarvent::AveragesText(const TFileTotals& totals) const {
  std::string text;
  AppendWhole(text, totals.tokens);
  text += '\t';
  // No window was filled: at a lag of 100, 99 tokens give three N/A and 100 give averages.
  if (totals.tokens < window_.Lag()) {
    text += "N/A\tN/A\tN/A";
    return text;
  }
  // The totals are sums over windows, so they are divided by the number of windows, not of tokens:
  // 150 types over 3 windows average 50.
  const double windows = static_cast<double>(totals.windows);
  const std::string& separator = locale_->DecimalSeparatorUtf8();
  AppendReal(text, StatisticsDivide(static_cast<double>(totals.types), windows), separator);
  text += '\t';
  AppendReal(text, StatisticsDivide(static_cast<double>(totals.hapax), windows), separator);
  text += '\t';
  AppendReal(text, StatisticsDivide(totals.entropy, windows), separator);
  return text;
}

std::string TSarvent::ValuesText(const std::vector<double>& values) const {
  // Qualified because the member of the same name hides the free function.
  return lexaret::ValuesText(values, locale_->DecimalSeparatorUtf8());
}

std::string TSarvent::PerTextHeader() const { return lexaret::PerTextHeader(measures_, sequenceMeasures_.order); }

std::string TSarvent::MeasureMeansHeader() const {
  if (measures_.Empty()) return {};
  std::string header = "File Name\tNumber Of Tokens";
  for (TMeasure m : MeasuresOf(measures_)) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  return header;
}

void TSarvent::DrainAndFlushSeries() {
  // The series writer allows one line-writing thread at a time, so the window's thread must be
  // done before Flush is called from this one.
  Drain();
  files_.Flush();
  if (tee_.also != nullptr) tee_.also->Flush();
}

void TSarvent::ExportToFile(const TStopFlag* stop) {
  DrainAndFlushSeries();
  TReplacingFile file(FileName + kDistributionSuffix);
  const bool utf8 = locale_->CodePageIsUtf8();
  // The UTF-8 byte order mark; a file in another code page gets none.
  if (utf8) file.Write("\xEF\xBB\xBF");
  auto write = [&](std::string_view text) {
    // Checked outside the try, so a stop is not turned into a write error.
    if (StopAsked(stop)) throw TError::Stopped();
    try {
      if (utf8) {
        file.Write(text);
      } else {
        file.Write(locale_->EncodeInCodePage(text));
      }
    } catch (const TError&) {
      throw TError::StreamWrite().WhileWriting(file.FinalName());
    }
  };
  const std::string& separator = locale_->DecimalSeparatorUtf8();
  // Each distribution takes three lines: heading, interval values, then their counts.
  const auto distribution = [&](std::string_view heading, const TIntervals& intervals) {
    write(heading);
    write("\r\n");
    intervals.WriteValues(TIntervals::TTextOut::Of(write), separator);
    write("\r\n");
    intervals.WriteCounts(TIntervals::TTextOut::Of(write));
    write("\r\n");
  };
  distribution("Number of Types Distribution", window_.TypesDistribution());
  distribution("Number of Hapax Legomena Distribution", window_.HapaxDistribution());
  distribution("Entropy Distribution", window_.EntropyDistribution());
  // Last chance to stop: after Commit the earlier file is replaced.
  if (StopAsked(stop)) throw TError::Stopped();
  file.Commit();
}

void TSarvent::Clear() {
  // What the window was given is counted into the old state and its lines
  // go to the old file. When the new series file cannot be created, nothing
  // else has changed and the object goes on as before.
  Drain();
  // Comes before the other resets because it can fail on the new file, and the word numbers must
  // then still be intact.
  counting_.Clear();
  numbering_.Clear();
  if (parts_) parts_->Clear();
  ReadAhead(nullptr);
}

}  // namespace lexaret
