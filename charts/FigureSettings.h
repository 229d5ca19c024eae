// What a figure is made of, kept beside its result set (STEM-Figure.txt)
// so that it can be made again: the window writes it with each export and
// takes its look back when the set is opened; lexaret-figure draws from it
// and from its own options, which are the same settings under the same
// parser.
#pragma once

#include "run/ResultNames.h"
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charts/Figure.h"

namespace lexaret {

inline constexpr char kFigureSettingsHeader[] = "Lexaret Figure Setting\tValue";

// The views a figure can show, as the settings name them.
inline constexpr const char* kFigureViews[] = {"series", "bytext", "distributions", "measures", "pertext"};

struct TFigureSettings {
  std::string view = "series";
  TFigureLook look;
  int dpi = 300;
  std::string title;  // empty: none
  bool titleGiven = false;  // false: the set's stem and settings, as the window offers
  // By text: the texts drawn, by name (none: every text) and the legend's
  // names for them ("01-Ge.txt" shown as "Genesis").
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::string>> labels;
  // Other result sets laid over this one (Compare with...), by stem.
  std::vector<std::string> compare;
  // The token axis (along the text, by text, the measures); NaN: all of it.
  double from = std::numeric_limits<double>::quiet_NaN(), to = std::numeric_limits<double>::quiet_NaN();
  std::uint64_t smoothing = 0;  // by text
  std::string perTextMeasure;   // per text: the column shown (empty: the first)
  bool sorted = true;           // per text: by value, largest first
  // The plotted values written beside the figure, as FIGURE.tsv.
  bool data = false;
  // The value axes of types, hapax legomena and entropy (along the text and
  // by text), where fixed: "types=0:80".
  TValueRange ranges[3];
};
inline constexpr const char* kRangedPanels[3] = {"types", "hapax", "entropy"};

// One setting by its name in the file ("Font pt") or as an option of
// lexaret-figure without its dashes ("font-pt"), and its value as text.
// False with a sentence in `error` for a name or value it does not take.
bool SetFigureSetting(std::string_view name, std::string_view value, TFigureSettings& settings, std::string& error);
// The file's lines (header first), as SetFigureSetting reads them back.
std::vector<std::string> FigureSettingsLines(const TFigureSettings& settings);
// The lines of a figure settings file (header first, without line ends).
// False with the line's number and what is wrong with it in `error`.
bool ReadFigureSettings(const std::vector<std::string>& lines, TFigureSettings& settings, std::string& error);

}  // namespace lexaret
