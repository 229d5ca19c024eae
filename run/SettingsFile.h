// STEM-Settings.txt: what a run was asked to do, beside its results, so a
// chart can say which settings made the curves it draws and a reader can
// run the same again. The series shows the lag and output every; the format
// and the case setting are in no other result file.
#pragma once

#include <string>
#include <vector>

#include "run/ProcessingRun.h"

namespace lexaret {

// The version of Lexaret that was built, as every front end and the settings
// file say it: "0.9.0".
const char* LexaretVersion();

// The file's first line: its header, and how a result file of this kind
// is known.
inline constexpr char kSettingsHeader[] = "Lexaret Run Setting\tValue";

// The file's lines without their line breaks, the header first: one
// setting a line, each value as lexaret-batch's option takes it, then the
// options that repeat the run ("lexaret-batch options").
std::vector<std::string> SettingsFileLines(const TRunSettings& settings);

}  // namespace lexaret
