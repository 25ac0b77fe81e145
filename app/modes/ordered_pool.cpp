// The chunks between the oldest not yet replayed and the newest submitted are kept in a queue, at
// most a window of them, so a walk of any size holds only what the workers have in hand. A worker
// takes the oldest untaken chunk; the walking thread replays from the front as soon as the front
// is done, and waits only when the window is full. A thread is woken only when it waits.
#include "app/modes/ordered_pool.h"

#include <algorithm>

#include "platform/dos/deferred_signals.h"

namespace kolvare {
namespace {

constexpr std::size_t kChunkFiles = 128;
constexpr std::size_t kChunksPerWorker = 8;

}  // namespace

int ProcessorCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

OrderedPool::OrderedPool(int workers, const WorkMaker& makeWork)
    : window_(kChunksPerWorker * static_cast<std::size_t>(std::max(workers, 1))),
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
    closing_ = true;  // a worker finishes the chunk in hand; the chunks not taken are dropped
  }
  workAdded_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedPool::Add(const std::string& path) {
  if (inline_) {
    inline_(path)();
    return;
  }
  pending_.entries.push_back({path, {}, {}});
  if (pending_.entries.size() == kChunkFiles) Submit();
}

void OrderedPool::Add(Replay ready) {
  if (inline_) {
    ready();
    return;
  }
  pending_.entries.push_back({{}, std::move(ready), {}});
}

void OrderedPool::Finish() {
  if (inline_) return;
  Submit();
  ReplayDone(0);
}

void OrderedPool::Submit() {
  if (pending_.entries.empty()) return;
  const bool allReady = std::all_of(pending_.entries.begin(), pending_.entries.end(),
                                    [](const Entry& entry) { return bool(entry.replay); });
  pending_.taken = pending_.done = allReady;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    chunks_.push_back(std::move(pending_));
    wake = !allReady && idleWorkers_ > 0;
  }
  pending_ = Chunk();
  if (wake) workAdded_.notify_one();
  ReplayDone(window_);
}

void OrderedPool::ReplayDone(std::size_t mostLeft) {
  std::unique_lock lock(mutex_);
  while (!chunks_.empty()) {
    if (!chunks_.front().done) {
      if (chunks_.size() <= mostLeft) return;
      waitingForFront_ = true;
      frontDone_.wait(lock, [this] { return chunks_.front().done; });
      waitingForFront_ = false;
    }
    Chunk chunk = std::move(chunks_.front());
    chunks_.pop_front();
    lock.unlock();
    for (Entry& entry : chunk.entries) {
      if (entry.failure) std::rethrow_exception(entry.failure);
      entry.replay();
    }
    lock.lock();
  }
}

// A chunk stays where it is in the queue while it is worked on: only done chunks are removed, at
// the front, and adding at the back moves no element of a deque.
// A worker holds back the ending signals for its whole life: a kill request then always reaches
// the walking thread, which holds it back while it writes a file, so no worker can end the
// process in the middle of a repair.
void OrderedPool::Work(Worker& worker) {
  const DeferredSignals held;
  const FileWork work = makeWork_(worker.files);
  std::unique_lock lock(mutex_);
  while (true) {
    const auto untaken = std::find_if(chunks_.begin(), chunks_.end(),
                                      [](const Chunk& chunk) { return !chunk.taken; });
    if (closing_) return;
    if (untaken == chunks_.end()) {
      ++idleWorkers_;
      workAdded_.wait(lock);
      --idleWorkers_;
      continue;
    }
    Chunk& chunk = *untaken;
    chunk.taken = true;
    lock.unlock();
    for (Entry& entry : chunk.entries) {
      if (entry.replay) continue;
      try {
        entry.replay = work(entry.path);
      } catch (...) {
        entry.failure = std::current_exception();
      }
    }
    lock.lock();
    chunk.done = true;
    if (waitingForFront_ && &chunk == &chunks_.front()) frontDone_.notify_one();
  }
}

}  // namespace kolvare
