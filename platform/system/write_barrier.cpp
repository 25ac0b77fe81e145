// The flags are read with the FS_IOC_GETFLAGS ioctl, as lsattr reads them; the kernel hands them
// over as an int, whatever the ioctl's declared type.
#include "platform/system/write_barrier.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolvare {

WriteBarrier WriteBarrierOf(const std::string& path) {
  // O_NONBLOCK: should the name now be a FIFO, the open does not wait for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return WriteBarrier::None;
  struct stat status;
  int flags = 0;
  const bool read = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                    ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  close(descriptor);
  if (!read) return WriteBarrier::None;
  if ((flags & FS_IMMUTABLE_FL) != 0) return WriteBarrier::Immutable;
  if ((flags & FS_APPEND_FL) != 0) return WriteBarrier::AppendOnly;
  return WriteBarrier::None;
}

}  // namespace kolvare
