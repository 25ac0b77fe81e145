// The DOS heap as the count line sees it: 65,520 bytes, allocations rounded up to multiples of 8.
// Memory is never given back: what the program keeps here lives as long as the heap, to the end of
// the run. An allocation the pool cannot supply ends the program with 203.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dos/run_time_error.h"
#include "platform/dos/stopper.h"

namespace kolvare {

class Heap {
 public:
  static constexpr std::size_t kPoolBytes = 65520;

  explicit Heap(Stopper& stopper) : stopper_(stopper) {}

  // Takes `bytes` (rounded up to 8) from the pool, or stops the program with run-time error 203.
  void Take(std::size_t bytes, const Where& where = Where::current());
  std::size_t FreeMemory() const { return free_; }

  // Holds `object` until the heap itself goes; the caller charges its size with Take first.
  template <typename T>
  T* Keep(std::unique_ptr<T> object) {
    T* kept = object.get();
    kept_.emplace_back(std::move(object));
    return kept;
  }

 private:
  Stopper& stopper_;
  std::size_t free_ = kPoolBytes;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace kolvare
