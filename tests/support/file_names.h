// The names a directory holds, to see that an operation left no stray file behind.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

namespace kolvare::testing {

inline std::set<std::string> FileNames(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline std::set<std::string> FileNames(const TempDir& directory) {
  return FileNames(directory.Path());
}

}  // namespace kolvare::testing
