/*
 * Turns name and value pairs into a TFigureSettings and writes such a struct back as lines of the
 * same form. SetFigureSetting is the one parser: it looks the name up in a table, checks the value
 * and stores it, or says in a sentence why it refuses. ReadFigureSettings feeds it a file's lines
 * one by one into a fresh struct, so a file and an option obey the same limits.
 * FigureSettingsLines leaves out optional settings that still hold their defaults, since reading
 * starts from those defaults.
 */
#include "charts/FigureSettings.h"

#include <charconv>
#include <cmath>

namespace lexaret {
namespace {

// A setting's two names: in the file, and as an option.
struct TName {
  const char* file;
  const char* option;
};
// The option name is also the key that SetFigureSetting's branches compare, so a new setting needs
// both a row here and a branch there. A row alone would be accepted and store nothing.
constexpr TName kNames[] = {
    {"View", "view"},           {"Width cm", "width-cm"},   {"Height cm", "height-cm"}, {"Font pt", "font-pt"},
    {"Line width pt", "line-pt"}, {"Patterns", "patterns"}, {"Legend", "legend"},       {"Dpi", "dpi"},
    {"Title", "title"},         {"Text", "text"},           {"Label", "label"},         {"From", "from"},
    {"To", "to"},               {"Smoothing", "smoothing"}, {"Measure", "measure"},     {"Sorted", "sorted"},
    {"Preset", "preset"},       {"Data", "data"},           {"Compare", "compare"},     {"Range", "range"},
};
// In the order of TLegendPlace's values: the place in this array is cast to the enum when read,
// and the enum is the index when written.
constexpr const char* kLegendNames[] = {"above", "below", "none"};
// In the order of kFigurePresets, which is read at the same index.
constexpr const char* kPresetNames[] = {"single", "double", "slide"};

// The whole text must be the number: "12cm" stops the parse before the end and is refused, and
// isfinite keeps out "inf" and "nan", which from_chars takes. `value` may be overwritten even when
// the range check fails, so callers pass a local and copy it only on success.
bool Number(std::string_view text, double& value, double least, double most) {
  if (text.empty() || text.front() == '+') return false;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= least &&
         value <= most;
}

// Leaves `value` alone on failure, so a settings field can be passed directly.
bool YesNo(std::string_view text, bool& value) {
  if (text != "yes" && text != "no") return false;
  value = text == "yes";
  return true;
}

// to_chars without a precision gives the fewest digits that read back as the same double, with a
// decimal point in any locale; 32 characters hold the longest.
std::string Shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

bool SetFigureSetting(std::string_view name, std::string_view value, TFigureSettings& s, std::string& error) {
  const TName* found = nullptr;
  for (const TName& n : kNames) {
    if (name == n.file || name == n.option) found = &n;
  }
  if (found == nullptr) {
    error = "no figure setting is called \"" + std::string(name) + "\"";
    return false;
  }
  const std::string key = found->option, text(value);
  // Always returns false, so a branch can refuse a value and leave in one statement.
  auto bad = [&](const std::string& what) {
    error = "the figure setting " + std::string(found->file) + " takes " + what + ", not \"" + text + "\"";
    return false;
  };
  double number = 0;
  if (key == "view") {
    for (const char* view : kFigureViews) {
      if (text == view) {
        s.view = text;
        return true;
      }
    }
    return bad("series, bytext, distributions, measures or pertext");
  } else if (key == "width-cm" || key == "height-cm") {
    if (!Number(value, number, 1, 500)) return bad("a size in centimetres from 1 to 500");
    (key == "width-cm" ? s.look.widthCm : s.look.heightCm) = number;
  } else if (key == "font-pt") {
    if (!Number(value, number, 4, 48)) return bad("a size in points from 4 to 48");
    s.look.fontPt = number;
  } else if (key == "line-pt") {
    if (!Number(value, number, 0.1, 6)) return bad("a width in points from 0.1 to 6");
    s.look.lineWidthPt = number;
  } else if (key == "patterns") {
    if (!YesNo(value, s.look.patterns)) return bad("yes or no");
  } else if (key == "sorted") {
    if (!YesNo(value, s.sorted)) return bad("yes or no");
  } else if (key == "data") {
    if (!YesNo(value, s.data)) return bad("yes or no");
  } else if (key == "legend") {
    for (int k = 0; k < 3; ++k) {
      if (text == kLegendNames[k]) {
        s.look.legend = static_cast<TLegendPlace>(k);
        return true;
      }
    }
    return bad("above, below or none");
  } else if (key == "preset") {
    // A preset overwrites both sizes and the font, so order counts: "preset" then "width-cm" keeps
    // the given width, the reverse loses it. The preset's name is not kept, only its numbers.
    for (int k = 0; k < 3; ++k) {
      if (text == kPresetNames[k]) {
        s.look.widthCm = kFigurePresets[k].widthCm;
        s.look.heightCm = kFigurePresets[k].heightCm;
        s.look.fontPt = kFigurePresets[k].fontPt;
        return true;
      }
    }
    return bad("single, double or slide");
  } else if (key == "dpi") {
    if (!Number(value, number, 72, 1200) || number != std::floor(number)) return bad("a whole number from 72 to 1200");
    s.dpi = static_cast<int>(number);
  } else if (key == "title") {
    s.title = text;
    s.titleGiven = true;
  } else if (key == "text") {
    if (text.empty()) return bad("a text's name");
    s.texts.push_back(text);
  } else if (key == "label") {
    // The first '=' splits, so a label may hold further ones but a name cannot. An empty label is
    // accepted, an empty name is not.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return bad("NAME=LABEL, such as 01-Ge.txt=Genesis");
    s.labels.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  } else if (key == "from" || key == "to") {
    if (!Number(value, number, 0, 1e19)) return bad("a token number");
    (key == "from" ? s.from : s.to) = number;
  } else if (key == "smoothing") {
    // Whole numbers up to 1e15 are exact in a double, so the cast loses nothing.
    if (!Number(value, number, 0, 1e15) || number != std::floor(number)) return bad("a whole number of tokens");
    s.smoothing = static_cast<std::uint64_t>(number);
  } else if (key == "measure") {
    s.perTextMeasure = text;
  } else if (key == "range") {
    // PANEL=LOW:HIGH, LOW below HIGH.
    const std::size_t equals = text.find('='), colon = text.find(':', equals == std::string::npos ? 0 : equals);
    int panel = -1;
    for (int k = 0; k < 3; ++k) {
      if (equals != std::string::npos && text.compare(0, equals, kRangedPanels[k]) == 0) panel = k;
    }
    double low = 0, high = 0;
    // The panel is tested first: without an '=' it stays -1, and the substr calls that rely on
    // both positions are never reached.
    if (panel < 0 || colon == std::string::npos ||
        !Number(std::string_view(text).substr(equals + 1, colon - equals - 1), low, -1e300, 1e300) ||
        !Number(std::string_view(text).substr(colon + 1), high, -1e300, 1e300) || !(low < high)) {
      return bad("types, hapax or entropy, =, and LOW:HIGH with LOW below HIGH, such as types=0:80");
    }
    s.ranges[panel] = {low, high};
  } else if (key == "compare") {
    if (text.empty()) return bad("a result set's stem");
    s.compare.push_back(text);
  }
  // NaN means an open end, so the order is checked only once both ends are set.
  if (!(std::isnan(s.from) || std::isnan(s.to)) && s.from >= s.to) {
    error = "the figure's From must come before its To";
    return false;
  }
  return true;
}

std::vector<std::string> FigureSettingsLines(const TFigureSettings& s) {
  std::vector<std::string> lines{kFigureSettingsHeader,
                                 std::string("View\t") + s.view,
                                 "Width cm\t" + Shortest(s.look.widthCm),
                                 "Height cm\t" + Shortest(s.look.heightCm),
                                 "Font pt\t" + Shortest(s.look.fontPt),
                                 "Line width pt\t" + Shortest(s.look.lineWidthPt),
                                 std::string("Patterns\t") + (s.look.patterns ? "yes" : "no"),
                                 std::string("Legend\t") + kLegendNames[static_cast<int>(s.look.legend)],
                                 "Dpi\t" + std::to_string(s.dpi)};
  // Hangs on titleGiven, not on the text, so a title deliberately left empty survives the round
  // trip.
  if (s.titleGiven) lines.push_back("Title\t" + s.title);
  for (const std::string& text : s.texts) lines.push_back("Text\t" + text);
  for (const auto& [name, label] : s.labels) lines.push_back("Label\t" + name + "=" + label);
  for (const std::string& stem : s.compare) lines.push_back("Compare\t" + stem);
  for (int k = 0; k < 3; ++k) {
    if (s.ranges[k].Fixed()) {
      lines.push_back(std::string("Range\t") + kRangedPanels[k] + "=" + Shortest(s.ranges[k].low) + ":" +
                      Shortest(s.ranges[k].high));
    }
  }
  if (!std::isnan(s.from)) lines.push_back("From\t" + Shortest(s.from));
  if (!std::isnan(s.to)) lines.push_back("To\t" + Shortest(s.to));
  if (s.smoothing != 0) lines.push_back("Smoothing\t" + std::to_string(s.smoothing));
  if (!s.perTextMeasure.empty()) lines.push_back("Measure\t" + s.perTextMeasure);
  if (!s.sorted) lines.push_back("Sorted\tno");
  if (s.data) lines.push_back("Data\tyes");
  return lines;
}

bool ReadFigureSettings(const std::vector<std::string>& lines, TFigureSettings& settings, std::string& error) {
  if (lines.empty() || lines.front() != kFigureSettingsHeader) {
    error = "line 1 is not \"Lexaret Figure Setting<TAB>Value\"";
    return false;
  }
  // Filled apart from the caller's settings, which change only after every line has passed.
  TFigureSettings read;
  read.texts.clear();
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // The first tab splits, so a value may hold tabs; an empty line has none and is refused.
    const std::size_t tab = lines[k].find('\t');
    std::string why;
    if (tab == std::string::npos) {
      why = "it holds no tab";
    } else if (!SetFigureSetting(std::string_view(lines[k]).substr(0, tab), std::string_view(lines[k]).substr(tab + 1),
                                 read, why)) {
    } else {
      continue;
    }
    error = "line " + std::to_string(k + 1) + ": " + why;
    return false;
  }
  settings = std::move(read);
  return true;
}

}  // namespace lexaret
