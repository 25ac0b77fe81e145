// The slots between the oldest file not yet replayed and the newest added are kept in a queue,
// at most a window of them, so a walk of any size holds only what the workers have in hand. A
// worker takes the oldest untaken slot; the walking thread replays from the front as soon as the
// front is done, and waits only when the window is full.
#include "app/modes/ordered_pool.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::size_t kSlotsPerWorker = 64;

}  // namespace

int ProcessorCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

OrderedPool::OrderedPool(int workers, const WorkMaker& makeWork)
    : window_(kSlotsPerWorker * static_cast<std::size_t>(std::max(workers, 1))),
      makeWork_(makeWork) {
  if (workers <= 1) {
    workers_.push_back(std::make_unique<Worker>());
    inline_ = makeWork_(workers_.front()->files);
    return;
  }
  for (int index = 0; index < workers; ++index) {
    workers_.push_back(std::make_unique<Worker>());
    threads_.emplace_back([this, worker = workers_.back().get()] { Work(*worker); });
  }
}

OrderedPool::~OrderedPool() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;  // a worker finishes the file in hand; the files not taken are dropped
  }
  workAdded_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedPool::Add(const std::string& path) {
  if (inline_) {
    inline_(path)();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    slots_.push_back({path, {}, {}, false, false});
  }
  workAdded_.notify_one();
  ReplayDone(window_);
}

void OrderedPool::Add(Replay ready) {
  if (inline_) {
    ready();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    slots_.push_back({{}, std::move(ready), {}, true, true});
  }
  ReplayDone(window_);
}

void OrderedPool::Finish() {
  if (inline_) return;
  ReplayDone(0);
}

void OrderedPool::ReplayDone(std::size_t mostLeft) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (slots_.empty()) return;
    if (!slots_.front().done) {
      if (slots_.size() <= mostLeft) return;
      workDone_.wait(lock, [this] { return slots_.front().done; });
    }
    Slot slot = std::move(slots_.front());
    slots_.pop_front();
    ++firstIndex_;
    lock.unlock();
    if (slot.failure) std::rethrow_exception(slot.failure);
    slot.replay();
    lock.lock();
  }
}

void OrderedPool::Work(Worker& worker) {
  const FileWork work = makeWork_(worker.files);
  std::unique_lock lock(mutex_);
  while (true) {
    const auto untaken = [this] {
      while (nextUntaken_ < firstIndex_ + slots_.size() && slots_[nextUntaken_ - firstIndex_].taken)
        ++nextUntaken_;
      return nextUntaken_ < firstIndex_ + slots_.size();
    };
    workAdded_.wait(lock, [&] { return closing_ || untaken(); });
    if (closing_) return;
    const std::size_t index = nextUntaken_++;
    Slot& taken = slots_[index - firstIndex_];
    taken.taken = true;
    const std::string path = taken.path;
    lock.unlock();
    Replay replay;
    std::exception_ptr failure;
    try {
      replay = work(path);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    Slot& done = slots_[index - firstIndex_];
    done.replay = std::move(replay);
    done.failure = failure;
    done.done = true;
    if (index == firstIndex_) workDone_.notify_one();
  }
}

}  // namespace kolvare
