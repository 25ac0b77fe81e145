#include "platform/system/heap_growth.h"

#include <malloc.h>

namespace kolvare {
namespace {

constexpr int kGrowthStepBytes = 8 * 1024 * 1024;

}  // namespace

void GrowHeapsInLargeSteps() {
  mallopt(M_TOP_PAD, kGrowthStepBytes);
}

}  // namespace kolvare
