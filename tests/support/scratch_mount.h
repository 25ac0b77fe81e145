// A small tmpfs mounted over a test's own directory, to fill a disk or to write-protect one. Only
// root may mount: elsewhere (or in a container that forbids it) Mounted() is false and the test
// skips with a message. The mount is taken away again when the object goes.
#pragma once

#include <cstddef>
#include <string>

namespace kolvare::testing {

class ScratchMount {
 public:
  ScratchMount(const std::string& directory, std::size_t bytes);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it is not mounted, for the skip message.
  const std::string& Problem() const { return problem_; }
  // Remounts read-only, as a write-protected disk; false when that is refused.
  bool MakeReadOnly();

 private:
  std::string directory_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace kolvare::testing
