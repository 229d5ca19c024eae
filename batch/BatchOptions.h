// The command line of lexaret-batch, read into the run's settings.
#pragma once

#include <string>
#include <vector>

#include "run/ProcessingRun.h"

namespace lexaret {

struct TBatchOptions {
  TRunSettings settings;
  std::u16string listFile;  // --list; its lines follow the FILE arguments
  bool hasListFile = false;
  bool help = false;
};

// Reads argv[1..]. Returns false with `error` set on a usage error.
bool ParseBatchOptions(const std::vector<std::string>& arguments, TBatchOptions& options, std::string& error);

extern const char kBatchUsage[];

}  // namespace lexaret
