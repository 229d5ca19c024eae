// Ctrl+C and a request to terminate, turned into a stop flag that a long
// run looks at, so that it can end like any failed run (result files closed
// with what they hold) instead of dying mid-write.
#pragma once

#include <atomic>

namespace lexaret {

enum class TStopSignal { kNone, kInterrupt, kTerminate };

// From now on the first interrupt (SIGINT, Ctrl+C) or terminate request
// (SIGTERM; on Windows Ctrl+Break, the console being closed, logoff or
// shutdown) sets `stop` instead of ending the process; a second one of
// either kind ends it at once, as the system does. `stop` must live until
// the process ends.
void StopOnSignals(std::atomic<bool>& stop);
// Tells that the run has left its files as they stay (finished, failed or
// stopped): on Windows, the handler of a closed console, a logoff or a
// shutdown waits for this before it lets the system end the process.
void RunHasUnwound();
// Which of them came first, if any.
TStopSignal ReceivedStopSignal();

}  // namespace lexaret
