#include "run/MemoryRun.h"

#include "run/TextsInParallel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "run/NumberPipe.h"
#include "run/WordDictionary.h"
#include "run/WordNumbering.h"
#include "stats/CountingStage.h"
#include "stats/Window.h"
#include "tokenizer/LineSplitting.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {
namespace {

constexpr double kNotAvailable = std::numeric_limits<double>::quiet_NaN();

// The token road without files: tokenizer, numbering, pipe, counting stage
// (the window, unless only whole-text values are wanted, and each text's
// values). Every member the counting thread uses comes before the pipe that
// starts it.
class TMemoryRoad {
 public:
  TMemoryRoad(const TRunSettings& settings, TWindowSink& sink, const TMemoryRunOptions& options, TPipeThread thread)
      : window_(WindowOf(settings, sink, options)),
        counting_(window_.get(), options.textMeasures ? settings.Measures : TMeasureSet{}, OptionsOf(settings, options)),
        pipe_(TNumberPipe::TSink::Bind<&TCountingStage::Count>(&counting_),
              TNumberPipe::TEndSink::Bind<&TCountingStage::EndText>(&counting_), thread),
        numbering_(pipe_),
        tokenizer_(TMainFN::Bind<&TWordNumbering::ProcessToken>(&numbering_), !settings.CaseSensitive,
                   settings.Format, settings.Locale),
        lines_(TMainFN::Bind<&TWordNumbering::ProcessToken>(&numbering_), !settings.CaseSensitive, THow::JLines,
               settings.Locale),
        tokensDone_(options.tokensDone) {
    // The counting thread first touches the stage with the first block,
    // handed over under the pipe's lock, after this.
    counting_.SetStop(options.stop);
    counting_.SetTextsAlone(options.textsAlone);
    // What is not returned is not kept.
    if (!options.textMeasures) counting_.EndTextMeasures();
    if (window_ && !options.bothPasses) window_->EndDistributions();
    tokenizer_.SetStop(options.stop);
    lines_.SetStop(options.stop);
    numbering_.SetStop(options.stop);
    if (tokensDone_ != nullptr) {
      numbering_.SetTokenProgress(TWordNumbering::TTokenProgress::Bind<&TMemoryRoad::OnTokens>(this));
    }
    tokenizer_.SetFileOpened(TTokenization::TFileOpened::Bind<&TMemoryRoad::OnOpened>(this));
  }

  // The input's tokens on their way to the window, its end marked when
  // `ended` (the window takes its figures, in order, for Finish), waited
  // for when `wait`; its token count. The window's failure first when both
  // fail: it came at an earlier token. A file read again (`again`) must be
  // the file the first reading opened, unchanged: TError::CannotRead.
  std::uint64_t Feed(const TMemoryInput& input, std::size_t index, bool again, bool ended, bool wait) {
    const std::uint64_t before = numbering_.Tokens();
    index_ = index;
    again_ = again;
    try {
      switch (input.kind) {
        case TMemoryInput::TKind::kFile:
          if (!tokenizer_.TokenizeFile(input.text)) throw TError::CannotOpen(input.text, "There is no such file.");
          break;
        case TMemoryInput::TKind::kText:
          tokenizer_.TokenizeString(input.text);
          break;
        case TMemoryInput::TKind::kTokens:
          lines_.TokenizeString(input.text);
          break;
      }
      numbering_.Flush();
      if (ended) pipe_.EndText();
      if (wait) pipe_.Drain();
    } catch (...) {
      // The tokens read before the failure are counted first; the
      // window's failure came at an earlier token than the reading's.
      std::exception_ptr failure = std::current_exception();
      try {
        numbering_.Flush();
      } catch (...) {
        failure = std::current_exception();
      }
      if (std::exception_ptr windowFailure = pipe_.DrainQuietly()) std::rethrow_exception(windowFailure);
      std::rethrow_exception(failure);
    }
    if (tokensDone_ != nullptr) tokensDone_->store(numbering_.Tokens(), std::memory_order_relaxed);
    return numbering_.Tokens() - before;
  }

  // Every input counted (a failure thrown); the figures of the inputs
  // ended since the last call.
  std::vector<TTextTotals> Finish() {
    pipe_.Drain();
    return counting_.TakeEndedTexts();
  }
  // No more text values or measure means (the second pass); before the
  // first token, or once Finish has returned.
  void EndTextMeasures() { counting_.EndTextMeasures(); }
  // The window, unless only whole-text values are counted; before the
  // first token, or once Finish has returned.
  TWindow* Window() { return window_.get(); }

 private:
  static std::unique_ptr<TWindow> WindowOf(const TRunSettings& settings, TWindowSink& sink,
                                           const TMemoryRunOptions& options) {
    if (options.wholeTextsOnly) return nullptr;
    return std::make_unique<TWindow>(sink, settings.LagLength, settings.OutputEvery, settings.Measures,
                                     settings.MeasureOptions);
  }
  static TMeasureOptions OptionsOf(const TRunSettings& settings, const TMemoryRunOptions& options) {
    TMeasureOptions measures = settings.MeasureOptions;
    if (measures.segment == 0) measures.segment = std::max<std::uint32_t>(1, settings.LagLength);
    if (!options.textMeasures) measures.order = {};
    return measures;
  }
  void OnTokens(std::uint64_t tokens) { tokensDone_->store(tokens, std::memory_order_relaxed); }
  // Before any of the file is read: its identity, size and time of change
  // kept in the first reading, compared in the second.
  void OnOpened(std::u16string_view name, std::int32_t, const TFileStamp& stamp) {
    if (index_ >= opened_.size()) opened_.resize(index_ + 1);
    std::optional<TFileStamp>& first = opened_[index_];
    if (!again_) {
      first = stamp;
    } else if (!first || !(*first == stamp)) {
      throw TError::CannotRead(name, kReasonChanged);
    }
  }

  std::unique_ptr<TWindow> window_;
  TCountingStage counting_;
  TNumberPipe pipe_;
  TWordNumbering numbering_;
  TTokenization tokenizer_;
  TTokenization lines_;  // token sequences
  std::atomic<std::uint64_t>* tokensDone_;
  // Each file input's stamp as the first reading opened it, by input.
  std::vector<std::optional<TFileStamp>> opened_;
  std::size_t index_ = 0;
  bool again_ = false;
};

// The tokens `inputs` can hold at most, or some more than `bound` once
// past it: a token takes a unit and a break at least, a token sequence's
// tokens are its lines.
std::uint64_t MostTokens(const std::vector<TMemoryInput>& inputs, std::uint64_t bound) {
  std::uint64_t tokens = 0;
  for (const TMemoryInput& input : inputs) {
    switch (input.kind) {
      case TMemoryInput::TKind::kTokens:
        tokens += input.knownTokens != 0 ? input.knownTokens : CountLineFeeds(input.text).count;
        break;
      case TMemoryInput::TKind::kText:
        tokens += input.text.size() / 2 + 1;
        break;
      case TMemoryInput::TKind::kFile:
        tokens += FileSizeOf(input.text).value_or(0) / 2 + 1;
        break;
    }
    if (tokens > bound) break;
  }
  return tokens;
}

// As many windows as `tokens` can report, or a little more, within a bound
// of memory (where the system commits what is reserved, reserved memory is
// taken). Beyond that the columns grow as they fill.
constexpr std::uint64_t kMostReservedBytes = std::uint64_t{64} << 20;
std::size_t WindowsToReserve(const TRunSettings& settings, std::uint64_t tokens, bool bothPasses,
                             std::size_t rowBytes) {
  if (settings.OutputEvery == 0) return 0;
  const std::uint64_t most = kMostReservedBytes / rowBytes;
  const std::uint64_t windows = tokens / settings.OutputEvery * (bothPasses ? 2 : 1);
  return static_cast<std::size_t>(windows < most ? windows : most);
}

// Below this many tokens the window counts on the reading thread: handing
// blocks to a second thread (waking it through the system each time) costs
// more processor time than its core gives back, and such a run takes some
// tens of milliseconds either way.
constexpr std::uint64_t kOneThreadTokens = std::uint64_t{1} << 22;

}  // namespace

TMemoryResults RunOneStream(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                            const TMemoryRunOptions& options) {
  TMemoryResults results(settings);
  const std::size_t rowBytes = results.windows.RowBytes();
  const std::uint64_t mostRows = kMostReservedBytes / rowBytes;
  const std::uint64_t mostTokens =
      MostTokens(inputs, std::max(kOneThreadTokens, mostRows * std::max<std::uint32_t>(1, settings.OutputEvery)));
  if (options.windows == nullptr) {
    results.windows.Reserve(WindowsToReserve(settings, mostTokens, options.bothPasses, rowBytes));
  }
  TMemoryRoad road(settings, options.windows != nullptr ? *options.windows : results.windows, options,
                   mostTokens < kOneThreadTokens || (options.textsAlone && options.jobs == 1) ? TPipeThread::kPusher
                                                                                               : TPipeThread::kOwn);
  std::vector<std::uint64_t> ends;  // each input's last token, counted from the run's start
  std::uint64_t total = 0;
  // Without a caller to tell of each input's beginning, no input waits for
  // the window; with one, its records must be labelled in order.
  const bool waitForEach = static_cast<bool>(options.beginning);
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    if (options.beginning) options.beginning(k, 1);
    total += road.Feed(inputs[k], k, false, true, waitForEach);
    ends.push_back(total);
    if (options.textsDone != nullptr) options.textsDone->fetch_add(1, std::memory_order_relaxed);
  }
  std::vector<TTextTotals> ended = road.Finish();
  TWindow* window = road.Window();
  for (TTextTotals& text : ended) {
    TTextFigures figures;
    figures.tokens = text.totals.tokens;
    if (window == nullptr || text.totals.tokens < window->Lag()) {  // no window, or none full
      figures.types = figures.hapax = figures.entropy = kNotAvailable;
    } else {
      // As the averages file divides them.
      const double windows = static_cast<double>(text.totals.windows);
      figures.types = StatisticsDivide(static_cast<double>(text.totals.types), windows);
      figures.hapax = StatisticsDivide(static_cast<double>(text.totals.hapax), windows);
      figures.entropy = StatisticsDivide(text.totals.entropy, windows);
    }
    if (options.textMeasures) {
      figures.means = std::move(text.means);
      figures.values = std::move(text.values);
    }
    results.texts.push_back(std::move(figures));
  }
  if (options.bothPasses && window != nullptr) {
    road.EndTextMeasures();
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (options.beginning) options.beginning(k, 2);
      // A file read again must be the one read first (see Feed) and give
      // what it gave: the same tokens.
      if (road.Feed(inputs[k], k, true, false, waitForEach) != results.texts[k].tokens) {
        road.Finish();  // the window's failure, if any, came first
        throw TError::CannotRead(inputs[k].text, kReasonChanged);
      }
    }
    road.Finish();
    window->TypesDistribution().Bins(results.distributions[0].values, results.distributions[0].counts);
    window->HapaxDistribution().Bins(results.distributions[1].values, results.distributions[1].counts);
    window->EntropyDistribution().Bins(results.distributions[2].values, results.distributions[2].counts);
  }
  // Each window's input and pass, from the token it ends at: the windows
  // come in order, so each input's run of them is found by a search.
  const TColumn<std::uint64_t>& tokens = results.windows.tokens;
  results.windowText.resize(tokens.size());
  results.windowPass.resize(tokens.size());
  const auto firstSecond = static_cast<std::size_t>(std::upper_bound(tokens.begin(), tokens.end(), total) - tokens.begin());
  std::fill(results.windowPass.begin(), results.windowPass.begin() + firstSecond, std::uint8_t{1});
  std::fill(results.windowPass.begin() + firstSecond, results.windowPass.end(), std::uint8_t{2});
  for (std::size_t begin : {std::size_t{0}, firstSecond}) {
    const std::size_t end = begin == 0 ? firstSecond : tokens.size();
    const std::uint64_t offset = begin == 0 ? 0 : total;
    // The windows of input k end after ends[k - 1] and at or before ends[k].
    std::size_t at = begin;
    for (std::size_t k = 0; k < ends.size() && at < end; ++k) {
      const auto past = static_cast<std::size_t>(
          std::upper_bound(tokens.begin() + at, tokens.begin() + end, ends[k] + offset) - tokens.begin());
      std::fill(results.windowText.begin() + at, results.windowText.begin() + past, static_cast<std::uint32_t>(k));
      at = past;
    }
  }
  return results;
}

TMemoryResults RunInMemory(const TRunSettings& settings, const std::vector<TMemoryInput>& inputs,
                           const TMemoryRunOptions& options) {
  if (settings.LagLength == 0) throw TError::InvalidOperation().WithDetail("The lag must be at least 1.");
  const bool parallel = options.textsAlone && options.jobs > 1 && !options.bothPasses && settings.OutputEvery == 0 &&
                        options.windows == nullptr && !options.beginning && inputs.size() > 64;
  return parallel ? RunTextsInParallel(settings, inputs, options) : RunOneStream(settings, inputs, options);
}

TTokenCodes TokenCodesOf(const TMemoryInput& input, THow format, bool caseSensitive, const TStopFlag* stop,
                         TLocaleRef locale) {
  TTokenCodes out;
  TWordDictionary dictionary;
  auto collect = [&](std::u16string_view token, TPosition, TPosition, std::int32_t, TToT) {
    const std::uint32_t code = dictionary.FindOrAdd(token);
    if (code == out.types.size()) out.types.emplace_back(token);
    out.codes.push_back(code);
  };
  TTokenization tokenizer(TMainFN::Of(collect), !caseSensitive,
                          input.kind == TMemoryInput::TKind::kTokens ? THow::JLines : format, std::move(locale));
  tokenizer.SetStop(stop);
  switch (input.kind) {
    case TMemoryInput::TKind::kFile:
      if (!tokenizer.TokenizeFile(input.text)) throw TError::CannotOpen(input.text, "There is no such file.");
      break;
    case TMemoryInput::TKind::kText:
    case TMemoryInput::TKind::kTokens:
      tokenizer.TokenizeString(input.text);
      break;
  }
  if (StopAsked(stop)) throw TError::Stopped();
  return out;
}

}  // namespace lexaret
