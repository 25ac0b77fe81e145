// A file that takes another's place whole or not at all: written under a name of its own beside
// the target (same directory, so the same file system; mode 0600 while it is written), given the
// target's owner, group, mode, times and extended attributes, flushed, and only then renamed over
// the target, whose directory is flushed after. Until that rename the target stands untouched.
// Every step answers with a reason a user can act on (a full disk, a quota, an owner that cannot
// be kept) instead of stopping the program; the new file is removed when a step fails, when the
// object goes without committing, and by the FileSystem's undo steps on a run-time stop.
//
//   ReplacementFile out(files);
//   if (std::string why = out.Create(path); !why.empty()) return why;
//   ... out.CopyFrom(old, 0, length, 0); out.WriteAt(length, bytes); ...
//   return out.Commit(old, expected);  // "" when `path` now names the new file
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/dos/files.h"

namespace kolvare {

class ReplacementFile {
 public:
  explicit ReplacementFile(FileSystem& files) : files_(files) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Discard(); }

  // Makes the new file beside `target` (beside the file a symbolic link names, which stays a
  // link). "" or why not.
  std::string Create(const std::string& target);
  // The new file's name while it is written, for tests and messages.
  const std::string& NewPath() const { return newPath_; }

  // Reserves the disk space of `length` bytes, so a full disk shows before anything is copied and
  // the blocks are laid out at once; what lies past the last byte written goes again at Commit.
  std::string Reserve(std::uint64_t length);
  std::string WriteAt(std::uint64_t position, std::span<const std::uint8_t> bytes);
  // Copies `count` bytes of `from` at `position` to `at` in the new file, inside the kernel where
  // the file system can, else through a buffer of fixed size.
  std::string CopyFrom(File& from, std::uint64_t position, std::uint64_t count, std::uint64_t at);

  // Gives the new file `original`'s owner, group, mode, extended attributes and times, flushes it
  // and renames it over the target, provided `original` is still what the target names and is
  // still as `expected` says (nobody changed or replaced it). "" when done; else the target
  // stands and the new file is gone.
  std::string Commit(File& original, const FileIdentity& expected);

  // Removes the new file unless committed.
  void Discard();

 private:
  std::string Failed(std::string reason);
  std::string TakeOverAttributes(int from);
  std::string BufferedCopy(int from, std::uint64_t position, std::uint64_t count, std::uint64_t at);

  FileSystem& files_;
  std::string targetPath_;  // the file itself, links resolved
  std::string newPath_;
  int descriptor_ = -1;
  std::uint64_t reserved_ = 0;
  std::uint64_t written_ = 0;  // the end of the last byte written
  std::optional<FileSystem::UndoGuard> removal_;
};

}  // namespace kolvare
