// A change to an archive killed with SIGKILL at every point in turn: the child is followed system
// call by system call and killed at each stop (calls that only map memory excepted) until a run
// gets through unkilled. Every kill must leave the archive exactly its old bytes or its new ones,
// and nothing beside it but the rewrite's own new file (".NAME.XXXXXX"); a finished run leaves
// the new bytes and nothing else.
#pragma once

#include <functional>
#include <string>

namespace kolvare::testing {

struct ArchiveKills {
  bool traced = false;  // false when this system does not allow tracing: nothing was tried
  int tried = 0;
  int oldBytes = 0;  // kills that left the old archive
  int newBytes = 0;  // runs that left the new one, the finished run among them
  int strays = 0;    // kills that left the new file beside the archive
};

// Runs `change` on the archive at `path`, its directory emptied and the archive put back to
// `before` each time, failing the test where a run leaves anything but `before` or `after`.
ArchiveKills KillAtEveryCall(const std::string& path, const std::string& before,
                             const std::string& after, const std::function<void()>& change);

}  // namespace kolvare::testing
