// Many files handled at once, reported as if one at a time: the walk adds paths in the browser's
// order, worker threads do the work on each, and what each file has to report is replayed on the
// walking thread in the order the paths were added, so the output of any number of workers is
// the output of one. Every worker has its own file services (their undo steps and stop belong to
// one operation at a time); the replays alone touch the run's shared state.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/operation_stopper.h"

namespace kolvare {

// What a file has to report, run on the walking thread at the file's turn.
using Replay = std::function<void()>;
// The work on one file, made once per worker so it may keep state of its own between files.
using FileWork = std::function<Replay(const std::string& path)>;
using WorkMaker = std::function<FileWork(FileSystem& files)>;

// One worker per processor, at least one.
int ProcessorCount();

class OrderedPool {
 public:
  // With one worker the work runs on the calling thread, in Add.
  OrderedPool(int workers, const WorkMaker& makeWork);
  ~OrderedPool();
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  void Add(const std::string& path);
  // Something to report at this place in the order that needs no work (a path that selects
  // nothing, for instance).
  void Add(Replay ready);
  // Waits for every file and replays what is left; rethrows what a work threw, at its turn.
  void Finish();

 private:
  // Files go to the workers in chunks, so the threads meet once per chunk, not once per file.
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
  struct Worker {
    OperationStopper stopper;
    FileSystem files{stopper};
  };

  void Submit();
  void Work(Worker& worker);
  // Replays the finished chunks at the front, waiting for the front while more than `mostLeft`
  // remain.
  void ReplayDone(std::size_t mostLeft);

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable frontDone_;
  std::deque<Chunk> chunks_;  // submitted, not yet replayed, oldest first
  Chunk pending_;             // being filled by Add
  int idleWorkers_ = 0;
  bool waitingForFront_ = false;
  bool closing_ = false;
  std::size_t window_;  // the most chunks submitted and not yet replayed
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::thread> threads_;
  FileWork inline_;  // the work when there are no threads
  WorkMaker makeWork_;
};

}  // namespace kolvare
