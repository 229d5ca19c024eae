/*
 * Gathers a finished text's figures for the caller to collect, and returns the stage to its
 * starting state.
 */
#include "stats/CountingStage.h"

namespace lexaret {

void TCountingStage::EndText() {
  TTextTotals text;
  if (window_ != nullptr) {
    text.totals = window_->TakeFileTotals();
    text.means = window_->TakeMeasureMeans();
    if (textsAlone_) window_->EmptyWindow();
  } else {
    text.totals.tokens = tokens_;
  }
  if (textWanted_) text.values = text_.Take();
  tokens_ = 0;
  ended_.push_back(std::move(text));
}

void TCountingStage::Clear() {
  if (window_ != nullptr) window_->Clear();
  text_.Clear();
  // EndTextMeasures may have turned this off; the choice given at construction applies again.
  textWanted_ = text_.Chosen();
  tokens_ = 0;
  ended_.clear();
}

}  // namespace lexaret
