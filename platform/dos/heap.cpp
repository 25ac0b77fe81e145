#include "platform/dos/heap.h"

#include "platform/dos/dos_error.h"

namespace kolvare {

void Heap::Take(std::size_t bytes, const Where& where) {
  const std::size_t rounded = (bytes + 7) / 8 * 8;
  if (rounded > free_) RuntimeError(stopper_, kHeapOverflow, where);
  free_ -= rounded;
}

}  // namespace kolvare
