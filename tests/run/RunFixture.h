// A processing run in a fresh folder, for the tests of whole runs: the
// settings start as a small spaces-format run with lag 2 and stem "Output"
// in the folder.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"

namespace lexaret::test {

inline constexpr char kAverageHeader[] =
    "\xEF\xBB\xBF" "File Name\tNumber Of Tokens\tAverage Number Of Types\tAverage Number Of Hapax Legomena\t"
    "Average Entropy\r\n";
inline constexpr char kSeriesHeader[] = "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

class TRunFixture : public ::testing::Test {
 protected:
  TRunFixture() {
    settings_.OutputStem = dir_.Name("Output");
    settings_.Format = THow::JWhiteSpaces;
    settings_.LagLength = 2;
  }
  void Write(std::string_view name, std::string_view bytes) { WriteBytes(dir_ / name, bytes); }
  std::string Result(std::string_view suffix) { return ReadBytes(dir_ / ("Output" + std::string(suffix))); }
  bool Exists(std::string_view suffix) { return std::filesystem::exists(dir_ / ("Output" + std::string(suffix))); }
  // The run's error message, or "no error".
  std::string RunError() {
    try {
      RunProcessing(settings_);
    } catch (const TError& error) {
      return error.Message();
    }
    return "no error";
  }
  // Runs with a stop asked for at the `report`-th progress report; true
  // when the run then ended as a stopped run ("The run was stopped.").
  bool RunStoppedAt(int report) {
    TStopFlag stop{false};
    int reports = 0;
    auto observe = [&](const TRunProgress&) {
      if (++reports == report) stop = true;
    };
    try {
      RunProcessing(settings_, TRunObserver::Of(observe), &stop);
    } catch (const TError& error) {
      // The files kept unfinished are named, with their sizes.
      const std::string kept = "Kept, unfinished: \"" + EncodeUtf8(FullPath(settings_.OutputStem + u"-Series.txt")) + "\" (";
      return error.IsStop() && error.Message() == "The run was stopped." && error.Detail().rfind(kept, 0) == 0 &&
             (settings_.Measures.Empty() || error.Detail().find("-Measures.txt\" (") != std::string::npos);
    }
    return false;
  }

  TTempDir dir_;
  TRunSettings settings_;
};

}  // namespace lexaret::test
