// The DOS heap as the count line sees it: a pool of 65,520 bytes, allocations rounded up to
// multiples of 8, and what is left of it (0 once the allocations pass it). The pool only sets the
// figure: allocations go on past it, the program's memory being Linux's, not the DOS pool's. What
// the program keeps here lives as long as the heap, to the end of the run.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

namespace kolvare {

class Heap {
 public:
  static constexpr std::size_t kPoolBytes = 65520;

  // Charges `bytes` (rounded up to 8) to the pool.
  void Take(std::size_t bytes);
  // The bytes of the pool not yet charged, or 0 once the charges pass it.
  std::size_t FreeMemory() const;

  // Holds `object` until the heap itself goes; the caller charges its size with Take first.
  template <typename T>
  T* Keep(std::unique_ptr<T> object) {
    T* kept = object.release();
    kept_.emplace_back(kept, [](void* held) { delete static_cast<T*>(held); });
    return kept;
  }

 private:
  using Held = std::unique_ptr<void, void (*)(void*)>;

  std::size_t taken_ = 0;
  std::deque<Held> kept_;  // a deque never copies what it holds as it grows
};

}  // namespace kolvare
