// The files that the PATH arguments of the commands for scripts select, by the browser's rules:
// regular files only (links to them included), hidden names skipped, masks matched as DOS does,
// each directory's files in the browser's name order. Unlike the browser's scan there is no limit
// on the count, and a directory may be named without its trailing "/". Each file is reported as
// soon as its directory has been read, so a tree of any size streams without being held.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare {

enum class Descent { ThisDirectory, Subdirectories };

// `path` is the directory as given (or "") followed by the file's name on disk.
using FileVisitor = std::function<void(const std::string& path)>;
// A path that selects nothing it should, or a directory that cannot be read.
using PathProblem = std::function<void(const std::string& path, std::string_view reason)>;

// With Descent::Subdirectories every directory reached is also searched with the same mask, its
// files first, then the archives among its files (the installed archive folders decide, by
// content, whatever the mask), each in place of the archive itself, then its subdirectories one
// by one in name order. Symbolic links to directories
// are not entered (one named as a PATH is), and no directory is entered twice. No paths means
// the current directory. With `readers` > 0 a walk that descends reads the directories it enters
// next on that many threads of its own while it reports; what it reports is the same.
void WalkPaths(const std::vector<std::string>& paths, Descent descent, const FileVisitor& visit,
               const PathProblem& problem, int readers = 0);

}  // namespace kolvare
