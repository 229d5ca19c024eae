// Ctrl+C and a request to terminate, turned into a stop flag that a long
// run looks at, so that it can end like any failed run (result files closed
// with what they hold) instead of dying mid-write.
#pragma once

#include <atomic>

namespace lexaret {

enum class TStopSignal { kNone, kInterrupt, kTerminate };

// From now on the first interrupt (SIGINT, Ctrl+C) or terminate request
// (SIGTERM; on Windows Ctrl+Break or the console being closed) sets `stop`
// instead of ending the process; a second one ends it as the system does.
// `stop` must live until the process ends.
void StopOnSignals(std::atomic<bool>& stop);
// Which of them came first, if any.
TStopSignal ReceivedStopSignal();

}  // namespace lexaret
