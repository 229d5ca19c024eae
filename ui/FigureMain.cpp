// lexaret-figure: a figure of a result set, drawn without a display by the
// Charts window's own code (offscreen), for papers that rebuild their
// figures from a script. Its settings are the defaults, then those of
// --settings FILE (such as the STEM-Figure.txt the window keeps of its last
// export), then the options, later ones winning: a script's figure depends
// on the script alone, and the command writes no settings of its own.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "charts/FigureSettings.h"
#include "charts/ResultFiles.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "ui/ChartsWindow.h"

namespace {

// The defaults and limits named here are plain text, not taken from the code that sets them: a
// change there needs one here too.
constexpr char kUsage[] =
    "usage: lexaret-figure STEM --out FIGURE.png|.svg|.pdf [options]\n"
    "\n"
    "Draws a view of the result set STEM (as the run named it: results/kjv for\n"
    "results/kjv-Series.txt) as the Charts window exports it. Options (each also a line\n"
    "of a figure settings file, as the window writes STEM-Figure.txt):\n"
    "  --view V          series (default), bytext, distributions, measures or pertext\n"
    "  --preset P        single (8.5 cm), double (17.5 cm) or slide (16:9): size and letters\n"
    "  --width-cm W      the figure's width, and --height-cm H its height, in cm\n"
    "  --font-pt F       the letters' size in points (default 8)\n"
    "  --line-pt L       the curves' width of line in points (default 0.75)\n"
    "  --dpi D           a PNG's pixels per inch, 72 to 1200 (default 300): never its layout\n"
    "  --patterns yes|no curves by pattern and marker as well as colour (default yes)\n"
    "  --legend L        above (default), below or none\n"
    "  --title T         the title above the figure (\"\" for none; default the set's stem\n"
    "                    and settings)\n"
    "  --text NAME       by text: draw this text (repeat for more; default all)\n"
    "  --label NAME=L    by text: call the text NAME L in the legend (repeat)\n"
    "  --compare STEM2   lay another result set's texts over these (repeat), as Compare\n"
    "  --from T, --to T  the token axis's range\n"
    "  --range P=LOW:HIGH  the value axis of types, hapax or entropy (along the text and\n"
    "                    by text), such as types=0:80 (repeat for each)\n"
    "  --smoothing N     by text: each curve the moving average over N tokens\n"
    "  --measure M       per text: the measure shown; --sorted yes|no by value\n"
    "  --data yes|no     also write the values plotted as FIGURE.tsv (default no)\n"
    "  --settings FILE   read a figure settings file first (the window keeps its last\n"
    "                    export's as STEM-Figure.txt)\n"
    "Prints the figure's name and size, and exits 0; on an error says why and exits 1;\n"
    "exits 2 on a usage error.\n";

// Qt's notes about the offscreen platform's own setting (no runtime folder,
// no window sizes to pass on) say nothing about the figure: left out.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // An installed handler replaces Qt's own printing, so each message that is not one of the two
  // notes has to be written out here or it would be lost. The notes are known by a word in their
  // text, and only among warnings.
  if (type != QtWarningMsg || (!message.contains("XDG_RUNTIME_DIR") && !message.contains("propagateSizeHints"))) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

// Gives back the exit code for a usage error, so that main can return the call itself.
int Usage(const std::string& error) {
  std::fprintf(stderr, "lexaret-figure: %s\n\n%s", error.c_str(), kUsage);
  return 2;
}

}  // namespace

// Runs in two stages. The arguments and the settings file are checked first, before Qt's
// application exists, so a mistake in them costs no reading of results. Then a window that is
// never shown loads the set, takes the settings and exports, and its message label tells what went
// wrong.
int main(int argc, char** argv) {
  using namespace lexaret;
  // No display is needed: the offscreen platform draws as the window does.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return Usage("a result set's stem is needed");
  // Help is recognised only as the sole argument; beside others, "--help" is read as an option
  // that takes a value.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string stem, out, settingsFile;
  std::vector<std::pair<std::string, std::string>> options;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // Whatever lacks the two dashes and is not an option's value is the stem, even a word with a
    // single dash.
    if (argument.rfind("--", 0) != 0) {
      if (!stem.empty()) return Usage("one result set only, not \"" + stem + "\" and \"" + argument + "\"");
      stem = argument;
      continue;
    }
    std::string name = argument.substr(2), value;
    // Only the first equals sign divides, so "--range=types=0:80" gives the name "range" and the
    // value "types=0:80", the same as "--range types=0:80".
    const std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.erase(equals);
    } else if (k + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like, even if it starts with dashes;
      // stepping k keeps it from being read again as an option or stem.
      value = arguments[++k];
    } else {
      return Usage("option --" + name + " needs a value");
    }
    if (name == "out") {
      out = value;
    } else if (name == "settings") {
      settingsFile = value;
    } else {
      // Kept in order for later, because the settings file has to be read first wherever it stands
      // on the command line.
      options.emplace_back(name, value);
    }
  }
  if (stem.empty()) return Usage("a result set's stem is needed");
  if (out.empty()) return Usage("--out FIGURE.png, .svg or .pdf is needed");
  const QString outName = QString::fromLocal8Bit(out.c_str());
  // Checked here because Export takes the format from the name's ending and falls back to PNG:
  // "figure.jpg" would otherwise get a PNG's contents. Capitals are accepted, as in "FIGURE.PDF".
  if (!outName.endsWith(".png", Qt::CaseInsensitive) && !outName.endsWith(".svg", Qt::CaseInsensitive) &&
      !outName.endsWith(".pdf", Qt::CaseInsensitive)) {
    return Usage("--out names a .png, .svg or .pdf file, not \"" + out + "\"");
  }
  // The settings: a file's, then the options';
  // each checked by the one parser the window's file is read with.
  const QString stemName = QString::fromLocal8Bit(stem.c_str());
  TFigureSettings figure;
  try {
    if (!settingsFile.empty()) figure = ReadFigureSettingsFile(QString::fromLocal8Bit(settingsFile.c_str()).toStdU16String());
  } catch (const TError& error) {
    // A settings file that fails to read exits with 1, while a bad option below exits with 2.
    std::fprintf(stderr, "lexaret-figure: %s\n", ErrorForDisplay(error).c_str());
    return 1;
  }
  // A list given as options replaces the file's.
  for (const char* list : {"text", "compare"}) {
    // Cleared once, ahead of the loop that applies the options, so repeated ones add up. With
    // texts A and B in the file, "--text C --text D" draws C and D; the file's compared sets stay
    // unless --compare is given too.
    if (std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == list; })) {
      (std::string(list) == "text" ? figure.texts : figure.compare).clear();
    }
  }
  // Applied in the order given: "--preset single --width-cm 10" ends 10 cm wide, the other order
  // 8.5 cm.
  for (const auto& [name, value] : options) {
    std::string error;
    if (!SetFigureSetting(name, value, figure, error)) return Usage(error);
  }
  // Installed before the application is made, since the platform can already write its notes while
  // starting.
  qInstallMessageHandler(QuietOffscreenNotes);
  QApplication application(argc, argv);
  try {
    // Comes after the application because on Unix Qt's constructor sets the process locale itself
    // and would override an earlier choice.
    SetProcessLocale(ReadLocaleFromEnvironment());
    // Lives inside the try block, so it is destroyed before the application, as Qt requires of
    // widgets.
    TChartsWindow charts;
    charts.resize(1200, 900);
    charts.Load(stemName);
    // Load returns nothing, so failure is read from the window's state. Its message gives the
    // reason; without one, the text shown for an empty window is printed instead.
    if (charts.Series().Names().empty() || charts.EmptyLabel->isVisible()) {
      std::fprintf(stderr, "lexaret-figure: %s\n",
                   (charts.Messages->text().isEmpty() ? charts.EmptyLabel->text() : charts.Messages->text())
                       .toLocal8Bit()
                       .constData());
      return 1;
    }
    std::string error;
    // Has to follow Load: the view and texts asked for are checked against the results just read.
    if (!charts.ApplyFigure(figure, error)) {
      std::fprintf(stderr, "lexaret-figure: %s\n", error.c_str());
      return 1;
    }
    // Emptied so that what the label holds after the export comes from the export and not from
    // loading.
    charts.Messages->clear();
    if (!charts.Export(outName, false)) {
      std::fprintf(stderr, "lexaret-figure: %s\n", charts.Messages->text().toLocal8Bit().constData());
      return 1;
    }
    // The export succeeded, so text left here is a remark: it goes to stderr and the exit code
    // stays 0.
    if (!charts.Messages->text().isEmpty()) std::fprintf(stderr, "lexaret-figure: %s\n", charts.Messages->text().toLocal8Bit().constData());
    // Read back from the window's controls rather than from the settings, so the line printed
    // gives the values the export used, such as letters rounded to a tenth of a point.
    const TFigureLook look = charts.FigureLook();
    std::printf("%s: %s, %.4g by %.4g cm, letters of %.3g pt\n", QDir::toNativeSeparators(outName).toLocal8Bit().constData(),
                figure.view.c_str(), look.widthCm, look.heightCm, look.fontPt);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lexaret-figure: %s\n", error.what());
    return 1;
  }
}
