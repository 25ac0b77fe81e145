// Work started before it is needed, on a few threads beside the caller's, each result taken through
// its future when its turn comes: a walk reads the directories it will enter next while it hands
// out the files of the one it is in. The threads begin tasks in the order given. With no threads a
// task runs at once on the caller's thread, so the results are the same either way. Tasks are
// started from one thread only. The threads are the shared pool's; the queue of tasks with
// futures is kept here, because a result taken early runs on its taker's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "platform/system/thread_pool.h"

namespace kolvare {

class ReadAhead {
 public:
  // At most `threads` threads, each started when a second task finds no thread waiting for it.
  explicit ReadAhead(int threads);
  // Waits for the tasks under way; those not yet started are dropped (a result taken later runs
  // its task then).
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // A task's result. Taken before a thread has begun the task, it runs the task on the taker's
  // thread instead of waiting for one.
  template <class Result>
  class Later {
   public:
    Result Take() {
      task_->Run();
      return result_.get();
    }

   private:
    friend class ReadAhead;
    Later() = default;
    struct Task {
      std::packaged_task<Result()> task;
      std::atomic<bool> begun = false;
      void Run() {
        if (!begun.exchange(true)) task();
      }
    };
    std::shared_ptr<Task> task_;
    std::future<Result> result_;
  };

  template <class Result>
  Later<Result> Start(std::function<Result()> task) {
    Later<Result> later;
    later.task_ = std::make_shared<typename Later<Result>::Task>();
    later.task_->task = std::packaged_task<Result()>(std::move(task));
    later.result_ = later.task_->task.get_future();
    if (threads_.Most() == 0) {
      later.task_->Run();
    } else {
      Push([task = later.task_] { task->Run(); }, later.task_->begun);
    }
    return later;
  }

 private:
  // `begun` is the task's own flag, set once its taker or a thread has begun it.
  void Push(std::function<void()> task, const std::atomic<bool>& begun);
  void Serve();

  struct Queued {
    std::function<void()> run;
    const std::atomic<bool>* begun;  // held by `run`
  };

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Queued> tasks_;
  bool closing_ = false;
  std::size_t waiting_ = 0;  // threads started and not running a task
  ThreadPool threads_;
};

}  // namespace kolvare
