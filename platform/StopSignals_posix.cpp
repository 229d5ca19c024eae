#include "platform/StopSignals.h"

#include <csignal>

namespace lexaret {
namespace {

std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> received{0};

extern "C" void OnStopSignal(int signal) {
  // Only lock-free atomics here: a signal handler may do nothing else.
  int none = 0;
  received.compare_exchange_strong(none, signal);
  if (stopFlag != nullptr) stopFlag->store(true);
}

}  // namespace

void StopOnSignals(std::atomic<bool>& stop) {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  stopFlag = &stop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after its first call: a second Ctrl+C ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

TStopSignal ReceivedStopSignal() {
  switch (received.load()) {
    case SIGINT:
      return TStopSignal::kInterrupt;
    case SIGTERM:
      return TStopSignal::kTerminate;
    default:
      return TStopSignal::kNone;
  }
}

}  // namespace lexaret
