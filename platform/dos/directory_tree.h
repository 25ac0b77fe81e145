// What the commands for scripts need beyond the directory search to walk a tree: what a path
// names, a directory's subdirectories and a directory's identity. Subdirectories are real ones
// only: a symbolic link to a directory is never entered, and hidden names are skipped, as the
// search skips hidden files. Nothing is opened but directories, so no file is ever touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare {

enum class PathKind { Missing, RegularFile, Directory, Other };

// What `path` names, symbolic links followed ("" is the current directory).
PathKind KindOfPath(const std::string& path);

// The device and inode of a directory: equal for two paths that reach the same directory.
struct DirectoryIdentity {
  std::uint64_t device;
  std::uint64_t inode;
  auto operator<=>(const DirectoryIdentity&) const = default;
};
std::optional<DirectoryIdentity> IdentityOf(const std::string& directory);

struct Subdirectories {
  std::vector<std::string> names;  // in the directory's own order
  int code = 0;                    // 0, or the DOS code of the failure to read the directory
};
// `directory` is "" (the current one) or ends in "/".
Subdirectories SubdirectoriesOf(const std::string& directory);

// One read of a directory for a walk that also descends: the files a search for the wildcard
// mask `mask` reports and the subdirectories SubdirectoriesOf gives, each in the directory's own
// order. A directory that cannot be read answers the search's code.
struct DirectoryListing {
  std::vector<std::string> files;
  std::vector<std::string> subdirectories;
  int code = 0;
};
DirectoryListing ReadDirectory(const std::string& directory, std::string_view mask);

}  // namespace kolvare
