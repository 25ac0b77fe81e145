// Many files handled at once, reported as if one at a time: a walk adds paths in the browser's
// order, worker threads do the work on each, and what each file has to report is replayed on the
// calling thread in the order the paths were added, so the output of any number of workers is the
// output of one. The walk runs on a thread of its own, so reading the directories, the work on the
// files and the writing of the output overlap. Every worker has its own file services (their undo
// steps and stop belong to one operation at a time); the replays alone touch the run's shared
// state, and only the calling thread takes the signals that end the program, which it holds back
// while a replay writes a file. The workers are the shared pool's threads; handing out chunks and
// replaying them in order is this engine's own, as no other needs its order.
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

// What a file has to report, run on the calling thread at the file's turn.
using Replay = std::function<void()>;
// The work on one file, made once per worker so it may keep state of its own between files.
using FileWork = std::function<Replay(const std::string& path)>;
using WorkMaker = std::function<FileWork(FileSystem& files)>;

// What the walk is given to add to: a path to work on, or something to report at this place in
// the order that needs no work (a path that selects nothing, for instance).
class PoolInput {
 public:
  virtual ~PoolInput() = default;
  virtual void Add(const std::string& path) = 0;
  virtual void Add(Replay ready) = 0;
};

// Runs `walk` and every file it adds on at most `workers` workers, started as the work needs
// them, and on the calling thread, which replays; rethrows what the walk or a work threw, at its
// turn. With one worker everything runs on the calling thread, one file after the other.
void RunInOrder(int workers, const WorkMaker& makeWork,
                const std::function<void(PoolInput& input)>& walk);

}  // namespace kolvare
