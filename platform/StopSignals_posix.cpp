#include "platform/StopSignals.h"

#include <csignal>

namespace lexaret {
namespace {

std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> received{0};

extern "C" void OnStopSignal(int signal) {
  // Only lock-free atomics and async-signal-safe calls here. After the
  // first of either signal, both take their default again: a second one,
  // of either kind, ends the process at once.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGINT, &fallback, nullptr);
  sigaction(SIGTERM, &fallback, nullptr);
  int none = 0;
  if (!received.compare_exchange_strong(none, signal)) {
    // A second signal, taken on another thread while the first one's
    // handler ran: it ends the process as its default would.
    raise(signal);
    return;
  }
  if (stopFlag != nullptr) stopFlag->store(true);
}

}  // namespace

void StopOnSignals(std::atomic<bool>& stop) {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  stopFlag = &stop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Both signals are held back while the handler runs, so that neither
  // can come between its first steps.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RunHasUnwound() {}  // a signal here waits for nothing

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
