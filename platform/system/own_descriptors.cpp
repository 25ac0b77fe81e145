// unshare(CLONE_FILES) copies the table for the calling thread alone; it is dropped, closing
// only the copies, when the thread ends.
#include "platform/system/own_descriptors.h"

#include <sched.h>

namespace kolvare {

void TakeOwnDescriptorTable() {
  [[maybe_unused]] const int ignored = unshare(CLONE_FILES);
}

}  // namespace kolvare
