// A thread that takes a task runs it with the lock released; a packaged task keeps what it threw
// for its future, so no task ends a thread.
#include "catalogue/read_ahead.h"

namespace kolvare {

ReadAhead::ReadAhead(int threads) {
  for (int index = 0; index < threads; ++index) threads_.emplace_back([this] { Serve(); });
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    tasks_.clear();
  }
  added_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ReadAhead::Push(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  added_.notify_one();
}

void ReadAhead::Serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    added_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
    if (closing_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace kolvare
