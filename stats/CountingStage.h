// What the counting thread does with each block of word numbers: the
// moving window counts them (when one moves), and the current text's own
// measures take them (while they are wanted). At each text's end, its
// figures are taken in order with the numbers: the window's sums and means
// along the text, and its values over the whole text.
//
// One owner: the thread that runs Count (the pipe's, see run/NumberPipe.h).
#pragma once

#include <cstdint>
#include <vector>

#include "stats/TextMeasures.h"
#include "stats/Window.h"

namespace lexaret {

// A text's figures, taken at its end: its sums along the window (only its
// token count without a window), the chosen measures' means along it and
// their values over it whole (each empty when none is chosen or known).
struct TTextTotals {
  TFileTotals totals;
  std::vector<double> means;
  std::vector<double> values;
};

class TCountingStage {
 public:
  // `window`, when given, must outlive the stage; without one no window
  // moves and a text's figures are its token count and values alone.
  // `options.segment` as TTextMeasures takes it.
  TCountingStage(TWindow* window, TMeasureSet measures, const TMeasureOptions& options)
      : window_(window), text_(measures, options), textWanted_(text_.Chosen()) {}
  TCountingStage(const TCountingStage&) = delete;
  TCountingStage& operator=(const TCountingStage&) = delete;

  void Count(const std::uint32_t* numbers, std::size_t count) {
    if (window_ != nullptr) window_->Count(numbers, count);
    if (textWanted_) text_.Add(numbers, count);
    tokens_ += count;
  }
  // The text ends here, in order with Count: its figures are kept for
  // TakeEndedTexts. With texts alone, the window is then emptied.
  void EndText();
  // The texts ended since the last call, in order.
  std::vector<TTextTotals> TakeEndedTexts() {
    std::vector<TTextTotals> ended;
    ended.swap(ended_);
    return ended;
  }

  // Each text counted by a window of its own: at its end the window is
  // emptied, so that its figures (its averages, entropy's among them, and
  // its measure means) are a function of the text alone, the same bits
  // wherever it stands in a list. No window spans two texts. Set before
  // the first Count.
  void SetTextsAlone(bool alone) { textsAlone_ = alone; }
  // No text's values nor measure means will be asked for (the second pass,
  // or a caller that wants the windows alone): from now on they are not
  // kept.
  void EndTextMeasures() {
    textWanted_ = false;
    text_.Clear();
    if (window_ != nullptr) window_->EndMeasureMeans();
  }
  // The measures of a text's order look at `stop` while they are formed.
  void SetStop(const TStopFlag* stop) { text_.SetStop(stop); }
  // Back to the state right after construction, the window's Clear first
  // (when it fails, nothing changed).
  void Clear();

 private:
  TWindow* const window_;
  TTextMeasures text_;
  bool textWanted_;
  bool textsAlone_ = false;
  std::uint64_t tokens_ = 0;  // of the current text
  std::vector<TTextTotals> ended_;
};

}  // namespace lexaret
