/*
 * Starts, flushes and restarts the tab-separated series file and the optional measures file; the
 * constructor and Restart share WriteHeaders, so both begin the files with the same column names.
 */
#include "run/ResultFilesSink.h"

#include <cstring>

namespace lexaret {
namespace {

constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

}  // namespace

TResultFilesSink::TResultFilesSink(const std::u16string& stem, std::uint32_t lag, TMeasureSet measures,
                                   TLocaleRef locale, std::uint32_t hddSample)
    : series_(stem + kSeriesSuffix, TSeriesWriter::TSeriesLines{std::string(locale->DecimalSeparatorUtf8())}),
      chosen_(MeasuresOf(measures)) {
  if (!measures.Empty()) {
    // The initializer list has already read the decimal separator from the locale, so its last use
    // here may move it.
    measures_ = std::make_unique<TSeriesWriter>(
        stem + kMeasuresSuffix, std::make_unique<TMeasuresText>(lag, measures, std::move(locale), hddSample));
  }
  WriteHeaders();
}

void TResultFilesSink::WriteHeaders() {
  series_.Write(kSeriesHeader);
  if (!measures_) return;
  std::string header = "Number of Tokens";
  // Each name brings its own leading tab, so two measures give three columns and no trailing tab.
  for (TMeasure m : chosen_) {
    header += '\t';
    header += MeasureInfo(m).name;
  }
  header += "\r\n";
  measures_->Write(header);
}

void TResultFilesSink::Flush() {
  series_.Flush();
  if (measures_) measures_->Flush();
}

void TResultFilesSink::Restart() {
  // When a new file cannot be created, the old ones go on as they were.
  series_.Recreate();
  if (measures_) measures_->Recreate();
  WriteHeaders();
}

}  // namespace lexaret
