// Reading Lexaret's own result files back, for the Charts window: the
// distributions and the averages (the series has charts/Series.h). Plain C++; a
// file that is not what its name says gives TError::CannotRead naming the
// line that could not be read, never a partial picture passed off as data.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace lexaret {

// One distribution: its title ("Number of Types Distribution", ...), the
// class values and the number of windows in each.
struct TDistribution {
  std::string title;
  std::vector<double> values;
  std::vector<std::uint64_t> counts;
};
std::vector<TDistribution> ReadDistributionFile(std::u16string_view name);

// The averages file as rows of fields (the header row first), UTF-8; each
// row has `fields` fields, or as many as the header when that is 0 (the
// measures' means).
std::vector<std::vector<std::string>> ReadAveragesFile(std::u16string_view name, std::size_t fields = 5);

// What a run's settings file (STEM-Settings.txt) says of the settings the
// series does not show; empty where it says nothing.
struct TRecordedSettings {
  std::uint64_t lag = 0, every = 0;  // 0: not said
  std::string format;                // "standard", "lines", ... as lexaret-batch takes it
  std::string caseSensitive;         // "yes" or "no"
  std::string measures;              // "ttr,hdd", or "none"
};
TRecordedSettings ReadSettingsFile(std::u16string_view name);
// A figure settings file (STEM-Figure.txt, charts/FigureSettings.h);
// TError::CannotRead naming the line that is not one of its settings.
struct TFigureSettings;
TFigureSettings ReadFigureSettingsFile(std::u16string_view name);

// A whole number as the result files write it: decimal digits only.
template <class T>
bool ParseResultWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A real as the result files write it: digits with any decimal separator
// of up to four bytes, and an optional exponent "E-5". False when `text`
// is not one.
bool ParseResultReal(std::string_view text, double& value);

}  // namespace lexaret
