// The end of a worker thread as a window's thread waits for it: the worker
// says it has finished and wakes the window's event loop; the window's
// thread runs its loop until then and, should the loop return at once
// (the application quitting), sleeps instead of spinning.
#pragma once

#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lexaret {

class TWorkerEnd {
 public:
  explicit TWorkerEnd(QEventLoop& loop) : loop_(loop) {}

  // On the worker, last: what it leaves is then visible to the window's thread.
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    ended_.notify_all();
    QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
  }
  bool Finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
  }
  // Runs the event loop until the worker has finished.
  void Wait() {
    while (!Finished()) {
      loop_.exec();
      WaitAMoment();
    }
  }
  // Sleeps until the worker has finished or a moment has passed.
  void WaitAMoment() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished_; });
  }

 private:
  QEventLoop& loop_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool finished_ = false;
};

}  // namespace lexaret
