// A thread that takes a task runs it with the lock released; a packaged task keeps what it threw
// for its future, so no task ends a thread. A thread is started only when a second task finds
// none waiting: the one task in hand is run by its taker, so a walk of few directories starts
// none.
#include "catalogue/read_ahead.h"

namespace kolvare {

ReadAhead::ReadAhead(int threads) : threads_(threads) {}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    tasks_.clear();
  }
  added_.notify_all();
  threads_.Join();
}

void ReadAhead::Push(std::function<void()> task, const std::atomic<bool>& begun) {
  std::unique_lock lock(mutex_);
  // Tasks their takers ran before any thread came to them wait for nothing: a walk that takes
  // each directory's reading in turn then starts no thread.
  while (!tasks_.empty() && tasks_.front().begun->load()) tasks_.pop_front();
  tasks_.push_back({std::move(task), &begun});
  const bool start = threads_.Wanted(tasks_.size(), waiting_ + 1);  // one more: the taker
  if (start) ++waiting_;
  lock.unlock();
  if (start) {
    threads_.Start([this] { Serve(); });
  } else {
    added_.notify_one();
  }
}

void ReadAhead::Serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    added_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
    if (closing_) return;
    --waiting_;
    std::function<void()> task = std::move(tasks_.front().run);
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
    ++waiting_;
  }
}

}  // namespace kolvare
