// Work started before it is needed, on a few threads of its own, each result taken through its
// future when its turn comes: a walk reads the directories it will enter next while it hands out
// the files of the one it is in. Tasks start in the order given. With no threads a task runs at
// once on the caller's thread, so the results are the same either way.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kolvare {

class ReadAhead {
 public:
  explicit ReadAhead(int threads);
  // Waits for the tasks under way; those not yet started are dropped (their futures then hold
  // a broken promise).
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  template <class Result>
  std::future<Result> Start(std::function<Result()> task) {
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    if (threads_.empty()) {
      (*packaged)();
    } else {
      Push([packaged] { (*packaged)(); });
    }
    return result;
  }

 private:
  void Push(std::function<void()> task);
  void Serve();

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kolvare
