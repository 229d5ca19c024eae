// The result files' names: the output stem with these suffixes appended.
// Each ends in a word that no other ends in, so that no stem's file can be
// another stem's.
#pragma once

namespace lexaret {

inline constexpr char16_t kSeriesSuffix[] = u"-Series.txt";
inline constexpr char16_t kDistributionSuffix[] = u"Distribution.txt";
inline constexpr char16_t kAverageSuffix[] = u"Average.txt";
// With measures chosen.
inline constexpr char16_t kMeasuresSuffix[] = u"-Measures.txt";
inline constexpr char16_t kMeasureMeansSuffix[] = u"-MeasureMeans.txt";
inline constexpr char16_t kPerTextSuffix[] = u"-PerText.txt";
// What the run was asked to do (run/SettingsFile.h).
inline constexpr char16_t kSettingsSuffix[] = u"-Settings.txt";
// The corpus run's warnings, every one, when there are more than a few
// (run/CorpusRun.h), after this header line.
inline constexpr char16_t kWarningsSuffix[] = u"-Warnings.txt";
inline constexpr char kWarningsHeader[] = "Lexaret Warnings";
// A figure's settings, written by the Charts window beside the result set
// (charts/FigureSettings.h).
inline constexpr char16_t kFigureSettingsSuffix[] = u"-Figure.txt";
// The measure means' name in earlier versions, which the stem "XMeasures"
// could meet ("X" + "MeasuresAverage.txt" is "XMeasures" + "Average.txt");
// the Charts window still reads it.
inline constexpr char16_t kOldMeasureMeansSuffix[] = u"MeasuresAverage.txt";

}  // namespace lexaret
