// A new version of an existing file, written beside it under a name no other file has, and put in
// its place by one atomic rename once it is complete and on the disk. Until then the original is
// untouched; should anything fail, or the copy be dropped, the copy is removed first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/files.h"

namespace kolvare {

class Replacement {
 public:
  using NameForCopy = std::string (*)(std::string_view fileName);

  // `original` is open. The copy goes into the directory of the file it really is (symbolic links
  // resolved, so a link stays a link), named nameForCopy(its name) when that name is free, else
  // that name followed by "-1", "-2", ... It takes the original's permission bits, and its owner
  // and group where the process may set them (set-id bits only with the owner or group they
  // belong to).
  Replacement(FileSystem& files, const File& original, NameForCopy nameForCopy,
              const Where& where = Where::current());
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  File& Copy() { return copy_; }
  // Flushes the complete copy to the disk, closes it and renames it over the original.
  void PutInPlace(const Where& where = Where::current());

 private:
  void CreateCopy(const std::string& directory, const std::string& name, const Where& where);
  void KeepPermissions(const File& original);
  void RemoveCopy();

  FileSystem& files_;
  std::string target_;
  File copy_;
  std::string copyPath_;
  std::optional<FileSystem::UndoGuard> undo_;
  bool settled_ = false;  // renamed into place, or removed
};

}  // namespace kolvare
