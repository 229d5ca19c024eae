#include "run/SettingsFile.h"

#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {

namespace {

std::string MeasureNames(TMeasureSet set) {
  std::string names;
  for (int m = 0; m < kMeasureCount; ++m) {
    if (!Has(set, static_cast<TMeasure>(m))) continue;
    if (!names.empty()) names += ',';
    names += MeasureInfo(static_cast<TMeasure>(m)).shortName;
  }
  return names;
}

std::string OrderMeasureNames(TOrderSet set) {
  std::string names;
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (!Has(set, static_cast<TOrderMeasure>(m))) continue;
    if (!names.empty()) names += ',';
    names += OrderMeasureInfo(static_cast<TOrderMeasure>(m)).shortName;
  }
  return names;
}

}  // namespace

std::vector<std::string> SettingsFileLines(const TRunSettings& settings) {
  const std::string format = kFormatShortNames[static_cast<int>(settings.Format)];
  const std::string lag = std::to_string(settings.LagLength);
  const std::string every = std::to_string(settings.OutputEvery);
  const TMeasureOptions& options = settings.MeasureOptions;
  const TMtldOptions& mtld = options.mtldOptions;
  std::string measures = MeasureNames(settings.Measures);
  const std::string order = OrderMeasureNames(options.order);
  if (!order.empty()) measures += (measures.empty() ? "" : ",") + order;
  const std::string segment = options.segment == 0 ? lag : std::to_string(options.segment);

  std::vector<std::string> lines{kSettingsHeader,
                                 "Version\t" LEXARET_VERSION,
                                 "Format\t" + format,
                                 std::string("Case sensitive\t") + (settings.CaseSensitive ? "yes" : "no"),
                                 "Lag\t" + lag,
                                 "Output every\t" + every,
                                 "Measures\t" + (measures.empty() ? std::string("none") : measures)};
  std::string command = "--format " + format + " --lag " + lag + " --every " + every;
  if (!settings.CaseSensitive) command += " --case-insensitive";
  if (!measures.empty()) command += " --measures " + measures;
  // The measures' own settings only where a chosen measure takes them.
  if (Has(settings.Measures, TMeasure::kHdd)) {
    lines.push_back("HD-D sample\t" + std::to_string(options.hddSample));
    command += " --hdd-sample " + std::to_string(options.hddSample);
  }
  if (Has(options.order, TOrderMeasure::kMtld) || Has(options.order, TOrderMeasure::kMtldMaBid) ||
      Has(options.order, TOrderMeasure::kMtldMaWrap)) {
    lines.push_back("MTLD threshold\t" + ThresholdText(mtld));
    lines.push_back(std::string("MTLD strict\t") + (mtld.strict ? "yes" : "no"));
    lines.push_back("MTLD min factor\t" + std::to_string(mtld.minimumFactor));
    command += " --mtld-threshold " + ThresholdText(mtld);
    if (mtld.strict) command += " --mtld-strict";
    if (mtld.minimumFactor != 0) command += " --mtld-min-factor " + std::to_string(mtld.minimumFactor);
    if (Has(options.order, TOrderMeasure::kMtld)) {
      const char* combine = mtld.tokensOverFactors ? "factors" : "values";
      lines.push_back(std::string("MTLD combine\t") + combine);
      if (mtld.tokensOverFactors) command += std::string(" --mtld-combine ") + combine;
    }
  }
  if (Has(options.order, TOrderMeasure::kMsttr)) {
    lines.push_back("MSTTR segment\t" + segment);
    if (options.segment != 0) command += " --msttr-segment " + segment;
  }
  lines.push_back("lexaret-batch options\t" + command);
  return lines;
}

}  // namespace lexaret
