// The threads of the program's engines that work beside the main one (reading directories ahead,
// listing files in order, filling F4's rows): started one at a time as work waits for them, never
// more than asked for, and all joined before the pool goes. How work reaches the threads is each
// engine's own (a queue of tasks, chunks replayed in order, a row counter); the pool keeps the one
// rule for when a thread is worth starting and the one count of processors.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace kolvare {

// One thread per processor, at least one.
int ProcessorCount();

class ThreadPool {
 public:
  explicit ThreadPool(int most) : most_(static_cast<std::size_t>(most > 0 ? most : 0)) {}
  // Joins what Join has not: the engine must have told its loops to end.
  ~ThreadPool() { Join(); }
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  std::size_t Most() const { return most_; }
  std::size_t Started() const { return threads_.size(); }
  // A thread is worth starting only for work that waits with no one to take it: `takers` counts
  // the threads started and free, and those that will run a waiting piece themselves. Asked and
  // started from one thread only.
  bool Wanted(std::size_t waiting, std::size_t takers) const {
    return waiting > takers && threads_.size() < most_;
  }
  void Start(std::function<void()> loop) { threads_.emplace_back(std::move(loop)); }
  void Join();

 private:
  std::size_t most_;
  std::vector<std::thread> threads_;
};

}  // namespace kolvare
