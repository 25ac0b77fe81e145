// Files go to the workers in chunks, so the threads meet once per chunk, not once per file. The
// chunks between the oldest not yet replayed and the newest submitted are kept in a queue, at
// most a window of them, so a walk of any size holds only what the workers have in hand: the walk
// waits while the window is full. A worker takes the oldest untaken chunk; the calling thread
// replays from the front as soon as the front is done. A thread is woken only when it waits.
// Workers are started as chunks wait for them, up to the count asked for, so a small tree pays for
// no more threads, nor copies of the descriptor table, than it has chunks; the calling thread
// works the front chunk itself when no worker has taken it, and the walking thread, once the walk
// is over, what no one has taken.
#include "app/commands/ordered_pool.h"

#include <algorithm>

#include "platform/system/deferred_signals.h"
#include "platform/system/heap_growth.h"
#include "platform/system/own_descriptors.h"
#include "platform/system/thread_pool.h"

namespace kolvare {
namespace {

constexpr std::size_t kChunkFiles = 128;
// The first chunks are smaller, doubling up to kChunkFiles, so a tree of a hundred files is
// shared among a few threads rather than read on one.
constexpr std::size_t kFirstChunkFiles = 16;
constexpr std::size_t kChunksPerWorker = 8;

// Thrown into the walk once the run is abandoned (a replay threw), to end it early.
struct WalkAbandoned {};

// A thread's own file services and the work made on them, for each thread that works files.
struct ThreadWork {
  explicit ThreadWork(const WorkMaker& makeWork) : work(makeWork(files)) {}
  OperationStopper stopper;
  FileSystem files{stopper};
  FileWork work;
};

class InlineInput : public PoolInput {
 public:
  explicit InlineInput(const WorkMaker& makeWork) : own_(makeWork) {}
  void Add(const std::string& path) override { own_.work(path)(); }
  void Add(Replay ready) override { ready(); }

 private:
  ThreadWork own_;
};

class Pool : public PoolInput {
 public:
  Pool(int workers, const WorkMaker& makeWork)
      : window_(kChunksPerWorker * static_cast<std::size_t>(workers)),
        makeWork_(makeWork),
        threads_(workers) {}

  ~Pool() override {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;  // a worker finishes the chunk in hand; the chunks not taken are dropped
    }
    workAdded_.notify_all();
    roomMade_.notify_all();
    if (walker_.joinable()) walker_.join();
    threads_.Join();
  }

  void Add(const std::string& path) override {
    pending_.entries.push_back({path, {}, {}});
    if (pending_.entries.size() == chunkFiles_) Submit();
  }
  void Add(Replay ready) override { pending_.entries.push_back({{}, std::move(ready), {}}); }

  void Run(const std::function<void(PoolInput& input)>& walk) {
    walker_ = std::thread([this, &walk] { Walk(walk); });
    ReplayAll();
    walker_.join();
    if (walkFailure_) std::rethrow_exception(walkFailure_);
  }

 private:
  struct Entry {
    std::string path;
    Replay replay;  // set from the start for what needs no work
    std::exception_ptr failure;
  };
  struct Chunk {
    std::vector<Entry> entries;
    bool taken = false;
    bool done = false;
  };

  // Like a worker, the walk holds back the ending signals for its whole life.
  void Walk(const std::function<void(PoolInput& input)>& walk) {
    const DeferredSignals held;
    try {
      walk(*this);
      Submit(true);
      HelpAfterTheWalk();
    } catch (const WalkAbandoned&) {
    } catch (...) {
      walkFailure_ = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    walkEnded_ = true;
    if (waitingForFront_) frontDone_.notify_one();
  }

  // `last`: the walking thread goes on to help, so it counts among the threads that take chunks.
  void Submit(bool last = false) {
    if (pending_.entries.empty()) return;
    const bool allReady = std::all_of(pending_.entries.begin(), pending_.entries.end(),
                                      [](const Entry& entry) { return bool(entry.replay); });
    pending_.taken = pending_.done = allReady;
    std::unique_lock lock(mutex_);
    roomMade_.wait(lock, [this] { return closing_ || chunks_.size() < window_; });
    if (closing_) throw WalkAbandoned{};
    chunks_.push_back(std::move(pending_));
    pending_ = Chunk();
    chunkFiles_ = std::min(kChunkFiles, 2 * chunkFiles_);
    if (!allReady) ++untaken_;
    // The calling thread, waiting for an empty queue, takes the chunk that is now its front.
    const bool front = waitingForFront_ && chunks_.size() == 1;
    const std::size_t takers = seeking_ + (front && !allReady ? 1 : 0) + (last ? 1 : 0);
    const bool start = threads_.Wanted(untaken_, takers);
    if (start) ++seeking_;
    if (!allReady && idleWorkers_ > 0) workAdded_.notify_one();
    if (front) frontDone_.notify_one();
    lock.unlock();
    if (start) threads_.Start([this] { Work(); });
  }

  // The front chunk, when no worker has taken it, is worked here rather than waited for: a small
  // tree then needs no worker at all.
  void ReplayAll() {
    std::unique_lock lock(mutex_);
    while (true) {
      waitingForFront_ = true;
      frontDone_.wait(lock, [this] {
        return (!chunks_.empty() && (chunks_.front().done || !chunks_.front().taken)) ||
               (walkEnded_ && chunks_.empty());
      });
      waitingForFront_ = false;
      if (chunks_.empty()) return;
      if (!chunks_.front().done) {
        Chunk& front = chunks_.front();
        front.taken = true;
        --untaken_;
        lock.unlock();
        WorkOn(front, OwnWork());
        lock.lock();
        front.done = true;
      }
      Chunk chunk = std::move(chunks_.front());
      chunks_.pop_front();
      roomMade_.notify_one();
      lock.unlock();
      for (Entry& entry : chunk.entries) {
        if (entry.failure) std::rethrow_exception(entry.failure);
        entry.replay();
      }
      lock.lock();
    }
  }

  // A chunk stays where it is in the queue while it is worked on: only done chunks are removed,
  // at the front, and adding at the back moves no element of a deque.
  void Work() {
    const DeferredSignals held;
    TakeOwnDescriptorTable();  // a work opens and closes its files within itself
    const ThreadWork own(makeWork_);
    std::unique_lock lock(mutex_);
    while (!closing_) {
      if (!WorkUntakenChunk(lock, own.work, 1)) {
        ++idleWorkers_;
        workAdded_.wait(lock);
        --idleWorkers_;
      }
    }
  }

  // The walking thread, once it has nothing left to hand out, works what no worker has taken
  // yet: it is running already, where a worker would first have to be started or woken.
  void HelpAfterTheWalk() {
    std::unique_lock lock(mutex_);
    if (closing_ || untaken_ == 0) return;
    lock.unlock();
    const ThreadWork own(makeWork_);
    lock.lock();
    while (!closing_ && WorkUntakenChunk(lock, own.work, 0)) {
    }
  }

  // The oldest chunk no one has taken, worked with the lock released; false when there is none.
  // `seeker` is 1 for a worker, which counts among those seeking work while between chunks.
  bool WorkUntakenChunk(std::unique_lock<std::mutex>& lock, const FileWork& work,
                        std::size_t seeker) {
    const auto untaken = std::find_if(chunks_.begin(), chunks_.end(),
                                      [](const Chunk& chunk) { return !chunk.taken; });
    if (untaken == chunks_.end()) return false;
    Chunk& chunk = *untaken;
    chunk.taken = true;
    --untaken_;
    seeking_ -= seeker;
    lock.unlock();
    WorkOn(chunk, work);
    lock.lock();
    chunk.done = true;
    seeking_ += seeker;
    if (waitingForFront_ && &chunk == &chunks_.front()) frontDone_.notify_one();
    return true;
  }

  static void WorkOn(Chunk& chunk, const FileWork& work) {
    for (Entry& entry : chunk.entries) {
      if (entry.replay) continue;
      try {
        entry.replay = work(entry.path);
      } catch (...) {
        entry.failure = std::current_exception();
      }
    }
  }

  // The calling thread's own file services, made when it first works a chunk.
  const FileWork& OwnWork() {
    if (!own_) own_ = std::make_unique<ThreadWork>(makeWork_);
    return own_->work;
  }

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable frontDone_;
  std::condition_variable roomMade_;
  std::deque<Chunk> chunks_;                   // submitted, not yet replayed, oldest first
  Chunk pending_;                              // being filled by the walk
  std::size_t chunkFiles_ = kFirstChunkFiles;  // the files that make the pending chunk full
  int idleWorkers_ = 0;
  std::size_t untaken_ = 0;  // chunks submitted that no worker has taken
  std::size_t seeking_ = 0;  // workers started or between chunks: each takes the next untaken
  bool waitingForFront_ = false;
  bool walkEnded_ = false;
  bool closing_ = false;
  std::size_t window_;  // the most chunks submitted and not yet replayed
  WorkMaker makeWork_;
  std::exception_ptr walkFailure_;
  std::unique_ptr<ThreadWork> own_;
  ThreadPool threads_;
  std::thread walker_;
};

}  // namespace

void RunInOrder(int workers, const WorkMaker& makeWork,
                const std::function<void(PoolInput& input)>& walk) {
  if (workers <= 1) {
    InlineInput input(makeWork);
    walk(input);
    return;
  }
  GrowHeapsInLargeSteps();
  Pool pool(workers, makeWork);
  pool.Run(walk);
}

}  // namespace kolvare
