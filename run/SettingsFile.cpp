/*
 * Builds two accounts of a run's settings in one pass: tab-separated lines for a reader, and the
 * command line that repeats the run. The chosen measures decide which further settings appear in
 * either. The lines often state a value the command leaves out because it is the default. The
 * command grows block by block, so its line can only be added last.
 */
#include "run/SettingsFile.h"

#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace lexaret {

const char* LexaretVersion() { return LEXARET_VERSION; }

namespace {

// The chosen measures' short names, in their table's order, with commas.
template <class E, class TInfo, std::size_t kCount>
std::string ShortNames(TEnumSet<E> set, const TInfo (&table)[kCount]) {
  std::string names;
  // Row m of the table must describe enumerator m, since the index is cast to the enum. With
  // members 0 and 2 in the set, the result is the names of rows 0 and 2 with one comma between; an
  // empty set gives an empty string.
  for (std::size_t m = 0; m < kCount; ++m) {
    if (!set.Has(static_cast<E>(m))) continue;
    if (!names.empty()) names += ',';
    names += table[m].shortName;
  }
  return names;
}

}  // namespace

std::vector<std::string> SettingsFileLines(const TRunSettings& settings) {
  // The enum's value is used as an index without a check, so the name table must keep the enum's
  // order.
  const std::string format = kFormatShortNames[static_cast<int>(settings.Format)];
  const std::string lag = std::to_string(settings.LagLength);
  const std::string every = std::to_string(settings.OutputEvery);
  const TMeasureOptions& options = settings.MeasureOptions;
  const TMtldOptions& mtld = options.mtldOptions;
  std::string measures = ShortNames(settings.Measures, kMeasureTable);
  const std::string order = ShortNames(options.order, kOrderMeasureTable);
  // Both sets end up in one list. The comma goes in only when both have names, so no empty item
  // arises.
  if (!order.empty()) measures += (measures.empty() ? "" : ",") + order;
  // A segment of 0 means the lag's length: with a lag of 50 the MSTTR line reads 50, but the
  // command omits the option.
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
  // With no measure chosen the file says "none", a word the command never passes on.
  if (!measures.empty()) command += " --measures " + measures;
  // The measures' own settings only where a chosen measure takes them.
  if (Has(settings.Measures, TMeasure::kHdd)) {
    lines.push_back("HD-D sample\t" + std::to_string(options.hddSample));
    command += " --hdd-sample " + std::to_string(options.hddSample);
  }
  // These measures share the threshold, strict and minimum factor settings, so any one of them
  // brings in the whole block.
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
    // Named only when asked for: the files of earlier versions lack it.
    if (Has(options.order, TOrderMeasure::kMtldMaBid) && mtld.maByDirection) {
      lines.push_back("MTLD-MA combine\tdirections");
      command += " --mtld-ma-combine directions";
    }
    if (Has(options.order, TOrderMeasure::kMtldMaWrap) && mtld.maWrapDoubled) {
      lines.push_back("MTLD-MA wrap\tdoubled");
      command += " --mtld-ma-wrap doubled";
    }
  }
  if (Has(options.order, TOrderMeasure::kVocd)) {
    lines.push_back("vocd-D seed\t" + std::to_string(options.vocdSeed));
    // The seed's line is written even for the default seed; the option only for another one.
    if (options.vocdSeed != kVocdSeed) command += " --vocd-seed " + std::to_string(options.vocdSeed);
  }
  if (Has(options.order, TOrderMeasure::kMsttr)) {
    lines.push_back("MSTTR segment\t" + segment);
    if (options.segment != 0) command += " --msttr-segment " + segment;
  }
  lines.push_back("lexaret-batch options\t" + command);
  return lines;
}

}  // namespace lexaret
