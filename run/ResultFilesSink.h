// The sink that writes the window's records into the result files that
// grow during a run: the series file (STEM-Series.txt) and, with measures
// chosen, the measures file (STEM-Measures.txt), each by a writer thread of
// its own. Both are created, with their header lines, when the sink is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "run/MeasuresText.h"
#include "run/ResultNames.h"
#include "run/SeriesWriter.h"
#include "stats/Measures.h"
#include "stats/WindowSink.h"

namespace lexaret {

class TResultFilesSink final : public TWindowSink {
 public:
  // Creates the series file `stem` + "-Series.txt" and, with `measures`,
  // the measures file `stem` + "-Measures.txt" (TError::CannotCreate when
  // one cannot be; nothing is left open then).
  TResultFilesSink(const std::u16string& stem, std::uint32_t lag, TMeasureSet measures, TLocaleRef locale,
                   std::uint32_t hddSample = kHddSample);

  // Records only: their text is made on the writers' threads.
  void Window(const TWindowRecord& record) override {
    series_.SeriesLine(record.token, static_cast<std::uint32_t>(record.types), static_cast<std::uint32_t>(record.hapax),
                       record.entropy);
    if (measures_) {
      TMeasuresText::Put(measures_->RecordRoom(), record.token, *record.counts);
      measures_->RecordWritten();
    }
  }
  void Flush() override;
  void Restart() override;

  // The files' sizes so far; any thread may ask.
  std::uint64_t SeriesBytes() const { return series_.BytesOut(); }
  std::uint64_t MeasuresBytes() const { return measures_ ? measures_->BytesOut() : 0; }

 private:
  void WriteHeaders();

  TSeriesWriter series_;
  std::unique_ptr<TSeriesWriter> measures_;
  std::vector<TMeasure> chosen_;
};

}  // namespace lexaret
