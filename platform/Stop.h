// A request to stop a run, set from any thread (the Stop button, a signal
// handler) and looked at by the run's loops between pieces of work.
#pragma once

#include <atomic>

namespace lexaret {

using TStopFlag = std::atomic<bool>;

inline bool StopAsked(const TStopFlag* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

}  // namespace lexaret
