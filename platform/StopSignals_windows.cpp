#include "platform/StopSignals.h"

#include <windows.h>

namespace lexaret {
namespace {

std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> received{0};  // a TStopSignal
HANDLE unwound = nullptr;      // set once the run has left its files

// Within the time Windows gives a console program that is closed (5 s) or
// ended with the session (logoff, shutdown): then it ends the process.
constexpr DWORD kWaitForUnwindMs = 4500;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const TStopSignal signal = event == CTRL_C_EVENT ? TStopSignal::kInterrupt : TStopSignal::kTerminate;
  int none = 0;
  if (!received.compare_exchange_strong(none, static_cast<int>(signal))) return FALSE;  // the second one ends us
  if (stopFlag != nullptr) stopFlag->store(true);
  // Ctrl+C and Ctrl+Break leave the process running: the run stops and the
  // program ends by itself. Closing the console, logging off and shutting
  // down end the process as soon as this handler returns, so it returns
  // only once the run has unwound.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (unwound != nullptr) ::WaitForSingleObject(unwound, kWaitForUnwindMs);
  }
  return TRUE;
}

}  // namespace

void StopOnSignals(std::atomic<bool>& stop) {
  stopFlag = &stop;
  unwound = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RunHasUnwound() {
  if (unwound != nullptr) ::SetEvent(unwound);
}

TStopSignal ReceivedStopSignal() { return static_cast<TStopSignal>(received.load()); }

}  // namespace lexaret
