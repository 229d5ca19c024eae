// lexaret-batch --per-text-only: the corpus run (run/CorpusRun.h) from the
// command line, with its progress on standard error and its warnings said
// a kind a line.
#pragma once

#include "batch/BatchOptions.h"
#include "platform/Stop.h"

namespace lexaret {

// The exit status: 0 done, 1 failed (or warnings with --strict), 130 or
// 143 stopped by a signal.
int RunCorpusMode(TBatchOptions& options, TStopFlag& stop);

}  // namespace lexaret
