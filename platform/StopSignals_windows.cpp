#include "platform/StopSignals.h"

#include <windows.h>

namespace lexaret {
namespace {

std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> received{0};  // a TStopSignal

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const TStopSignal signal = event == CTRL_C_EVENT ? TStopSignal::kInterrupt : TStopSignal::kTerminate;
  int none = 0;
  if (!received.compare_exchange_strong(none, static_cast<int>(signal))) return FALSE;  // the second one ends us
  if (stopFlag != nullptr) stopFlag->store(true);
  return TRUE;
}

}  // namespace

void StopOnSignals(std::atomic<bool>& stop) {
  stopFlag = &stop;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TStopSignal ReceivedStopSignal() { return static_cast<TStopSignal>(received.load()); }

}  // namespace lexaret
