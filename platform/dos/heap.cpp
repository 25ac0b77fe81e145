#include "platform/dos/heap.h"

namespace kolvare {

void Heap::Take(std::size_t bytes) {
  taken_ += (bytes + 7) / 8 * 8;
}

std::size_t Heap::FreeMemory() const {
  return taken_ < kPoolBytes ? kPoolBytes - taken_ : 0;
}

}  // namespace kolvare
