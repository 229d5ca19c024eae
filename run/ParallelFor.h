// Independent pieces of work over [0, count) on several threads, each
// thread a run of consecutive pieces: the calling thread takes the first
// and waits for the others. A failure ends its thread's run, and the first
// failure in the pieces' order is thrown once all have ended. Few pieces,
// or one thread, run on the calling thread alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace lexaret {

template <class TPiece>
void ParallelFor(std::size_t count, unsigned threads, TPiece piece) {
  // Below this, starting threads costs more than the pieces.
  constexpr std::size_t kLeast = 1024;
  const std::size_t shares = std::min<std::size_t>(threads, count / kLeast);
  if (shares <= 1) {
    for (std::size_t k = 0; k < count; ++k) piece(k);
    return;
  }
  std::vector<std::exception_ptr> failures(shares);
  auto run = [&](std::size_t share) {
    try {
      for (std::size_t k = count * share / shares; k < count * (share + 1) / shares; ++k) piece(k);
    } catch (...) {
      failures[share] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  std::size_t started = 1;
  try {
    for (; started < shares; ++started) others.emplace_back(run, started);
  } catch (const std::system_error&) {
    // No more threads: the shares not started run here.
  }
  run(0);
  for (std::size_t share = started; share < shares; ++share) run(share);
  for (std::thread& thread : others) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace lexaret
