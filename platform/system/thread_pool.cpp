// A pool may be joined before it goes, so an engine can end its threads while what they use
// still exists.
#include "platform/system/thread_pool.h"

#include <algorithm>

namespace kolvare {

int ProcessorCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void ThreadPool::Join() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

}  // namespace kolvare
