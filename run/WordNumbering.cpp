#include "run/WordNumbering.h"

#include "platform/Error.h"

namespace lexaret {

void TWordNumbering::CheckStopAndReport() {
  if (StopAsked(stop_)) throw TError::Stopped();
  if ((tokens_ & 0xFFFFF) == 0) progress_(tokens_);
}

void TWordNumbering::Clear() {
  Dictionary.Clear();
  tokens_ = 0;
}

}  // namespace lexaret
