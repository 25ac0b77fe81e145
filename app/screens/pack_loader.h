// The fields of every entry of a pack, read by worker threads while the list is already shown.
// Each worker has its own file services and takes the next unread entry, starting at the one
// the list opens on, so the rows on screen fill first. A row's fields are written once by one
// worker and read only after its ready flag says they are complete; the loader joins its workers
// before the fields go away. The workers are the shared pool's threads, as many as there are rows
// to read up to `workers`; a row counter hands out the work, as the rows need no order.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/pack_fields.h"
#include "platform/system/thread_pool.h"

namespace kolvare {

class PackLoader {
 public:
  // Reads `paths[first]` to the end, then the ones in front of it.
  PackLoader(std::vector<std::string> paths, std::size_t first, int workers);
  ~PackLoader();
  PackLoader(const PackLoader&) = delete;
  PackLoader& operator=(const PackLoader&) = delete;

  std::size_t Size() const { return paths_.size(); }
  // Null while the row is still being read.
  const PackFields* Fields(std::size_t row) const {
    return ready_[row].load(std::memory_order_acquire) ? &fields_[row] : nullptr;
  }
  // Rows read so far; when it changes, rows have filled.
  std::size_t Loaded() const { return loaded_.load(std::memory_order_acquire); }
  bool Complete() const { return Loaded() == Size(); }
  // Reads a row again once its worker is done with it (a screen changed its file).
  void ReadAgain(std::size_t row, FileSystem& files);
  // Blocks until every row is read.
  void WaitUntilComplete();
  // While held, the workers start no new row: the processors go to work the view waits for more
  // (the tiles on screen).
  void Hold(bool held) { held_.store(held, std::memory_order_relaxed); }

 private:
  void Work();

  std::vector<std::string> paths_;
  std::size_t first_;
  std::vector<PackFields> fields_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::atomic<std::size_t> next_{0};  // counted from `first_`, round the end
  std::atomic<std::size_t> loaded_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> held_{false};
  ThreadPool threads_;  // last: joined before the rows go
};

}  // namespace kolvare
