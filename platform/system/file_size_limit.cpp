#include "platform/system/file_size_limit.h"

#include <signal.h>

namespace kolvare {

void IgnoreFileSizeLimitSignal() {
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kolvare
