// Unmounting is lazy (MNT_DETACH), so a file a failed test left open cannot keep the mount alive
// and the temporary directory beneath it can always be removed.
#include "tests/support/scratch_mount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kolvare::testing {

ScratchMount::ScratchMount(const std::string& directory, std::size_t bytes)
    : directory_(directory) {
  if (geteuid() != 0) {
    problem_ = "mounting a small tmpfs needs root";
    return;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("kolvare-test", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
      0) {
    problem_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

ScratchMount::~ScratchMount() {
  if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
}

bool ScratchMount::MakeReadOnly() {
  return mounted_ && mount(nullptr, directory_.c_str(), nullptr,
                           MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace kolvare::testing
