#include "app/browser/count_line.h"

#include "app/shared/screen_layout.h"

namespace kolvare {

void ShowCount(Console& console, int count, const Heap& heap) {
  MoveTo(console, screen_map::kCountLine);
  console.WriteNumber(count, 4);
  console.WriteText(" Files Found : Mem - ");
  console.WriteNumber(static_cast<long>(heap.FreeMemory()), 5);
  console.ShowProgress();
}

}  // namespace kolvare
