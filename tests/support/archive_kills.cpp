#include "tests/support/archive_kills.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"

namespace kolvare::testing {

namespace fs = std::filesystem;

ArchiveKills KillAtEveryCall(const std::string& path, const std::string& before,
                             const std::string& after, const std::function<void()>& change) {
  const fs::path directory = fs::path(path).parent_path();
  const std::string name = fs::path(path).filename();
  ArchiveKills kills;
  for (int killAt = 0;; ++killAt) {
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    WriteWholeFile(path, before);
    int point = -1;
    const TracedResult run = RunTraced(change, [&](const SystemCallStop& stop) {
      if (MapsMemoryOnly(stop.number)) return AtStop::Continue;
      return ++point == killAt ? AtStop::Kill : AtStop::Continue;
    });
    if (!run.traced) return kills;
    kills.traced = true;
    ++kills.tried;
    const std::string left = ReadWholeFile(path);
    if (left == before) {
      ++kills.oldBytes;
    } else if (left == after) {
      ++kills.newBytes;
    } else {
      ADD_FAILURE() << "a kill at point " << killAt << " left " << left.size()
                    << " bytes, neither the old archive (" << before.size() << ") nor the new one ("
                    << after.size() << ")";
    }
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string other = entry.path().filename();
      if (other == name) continue;
      EXPECT_TRUE(run.killed) << "a finished run left " << other;
      EXPECT_TRUE(other.starts_with("." + name + ".")) << "another name appeared: " << other;
      ++kills.strays;
    }
    if (!run.killed) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(left, after) << "the change did not finish";
      return kills;
    }
  }
}

}  // namespace kolvare::testing
